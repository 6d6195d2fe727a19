#pragma once
// The level's progress holder: the five progress files of the level index being played (the
// unlock state of every area, the upgrade state of every production area, of the player, of
// every waiter and of every worker), written whenever the state they hold changes and read once
// when the level starts. Records go by position in the five lists below, which the level data
// keeps in hierarchy order.
//
// A save asks for the kind's file to be written: the holder writes each asked-for kind once, at
// the end of the frame (LateUpdate), on a writer thread, so a burst of landed coins costs one
// write and the frame never waits for the disk. Whatever is asked for is written before the
// holder goes (the level's end, a quit), when the application pauses, and by flushSaves().
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "game/core/Helper_Systems_Singleton.h"
#include "game/level/Database_Parameters.h"
#include "game/level/ProgressFileWriter.h"

class UnlockedParameters_Base;
class ProductionArea_Upgrade_Parameters;
class Player_Upgrade_Parameters;
class WaiterAI_Upgrade_Parameters;
class WorkerAI_Upgrade_Parameters;

class LevelDataHolder_ForDatabase : public Helper_Systems::Singleton<LevelDataHolder_ForDatabase> {
    BH_COMPONENT(LevelDataHolder_ForDatabase)
  public:
    // Base names of the five files (letters, digits and underscores only).
    std::string Waiter_Upgrade_File = "Waiter_Upgrade_File";
    std::string Worker_Upgrade_File = "Worker_Upgrade_File";
    std::string AreaStatusFile_Unlock = "AreaStatusFile_Unlock";
    std::string AreaStatusFile_Upgrade = "AreaStatusFile_Upgrade";
    std::string Player_Upgrade_File = "Player_Upgrade_File";

    std::vector<bh::Ref<UnlockedParameters_Base>> unlockedParameters_Bases_of_Level;
    std::vector<Database_Parameter_Unlock> database_Parameters_Unlock;
    std::vector<bh::Ref<ProductionArea_Upgrade_Parameters>> productionArea_Upgrades;
    std::vector<Database_Parameter_Upgrades> database_Parameters_Updrade;
    std::vector<bh::Ref<Player_Upgrade_Parameters>> player_Upgrade_Parameters;
    std::vector<Database_Parameters_Player_Upgrade> database_Parameters_Player_Upgrades;
    std::vector<bh::Ref<WaiterAI_Upgrade_Parameters>> waiterAI_Upgrade_Parameters;
    std::vector<Database_Parameters_Waiter_Upgrade> database_Parameters_Waiter_Upgrades;
    std::vector<bh::Ref<WorkerAI_Upgrade_Parameters>> workerAI_Upgrade_Parameters;
    std::vector<Database_Parameters_Worker_Upgrade> database_Parameters_Worker_Upgrades;

    virtual void Save_UnlockPrems();
    /// Writes the production areas' upgrade records (after every shelf-count change too).
    virtual void Save_UgradePrems();
    virtual void Save_Player_UgradePrems();
    virtual void Save_Waiter_UgradePrems();
    virtual void Save_Worker_UgradePrems();

    /// Writes every kind asked for and waits until its file is on the disk.
    void flushSaves();

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    ~LevelDataHolder_ForDatabase() override;

    // Called by the level root on its first frame, in this order.
    virtual void ReadData_Unlcok();
    virtual void ReadData_Upgrade();
    virtual void ReadData_Player_Upgrade();
    virtual void ReadData_Waiter_Upgrade();
    virtual void ReadData_Worker_Upgrade();

    // Authoring: refill a list with every component of its kind under the holder.
    void GatherLevelUnlockData_Unlock();
    void GatherLevelUnlockData_Upgrade();
    void GatherLevelUnlockData_Player_Upgrade();
    void GatherLevelUnlockData_Waiter_Upgrade();
    void GatherLevelUnlockData_Worker_Upgrade();

    enum class Kind { Unlock, Upgrade, Player, Waiter, Worker };
    static constexpr int kKinds = 5;
    static const char* kindName(Kind kind);
    /// The base name in use for a kind: the level data's when it is a plain identifier, else
    /// the default (logged once).
    std::string baseName(Kind kind);
    /// The text a save of `kind` writes now.
    std::string fileText(Kind kind);
    /// How many times a kind was written and restored (driver, tests).
    int saveCount(Kind kind) const { return saves_[static_cast<int>(kind)]; }
    /// The level index whose files this level reads and writes.
    int fileIndex() const { return fileIndex_; }

  private:
    void save(Kind kind);
    /// Writes (hands over to the writer) every kind asked for since the last time.
    void writeAsked();
    void write(Kind kind);
    /// Takes in the outcome of the writer's finished writes: counts, failure lines.
    void collect();
    /// Fills the kind's record list from the stations and writes the file's text into `out`.
    void compose(Kind kind, std::string& out);
    void read(Kind kind);
    /// Applies the records of a parsed file; "" or why the file is unusable (then nothing is
    /// applied).
    std::string apply(Kind kind, const nlohmann::json& items);
    bool read_[kKinds] = {};
    bool badNameReported_[kKinds] = {};
    bool writeFailing_[kKinds] = {};
    int saves_[kKinds] = {};
    /// The level index whose files were read; every save of this level goes to them.
    int fileIndex_ = 0;
    bool readAny_ = false;
    bool asked_[kKinds] = {};
    bool anyAsked_ = false;
    /// The text last handed over for each kind (and for which file), so an unchanged save is
    /// skipped.
    std::string written_[kKinds];
    std::string lastWrittenName_[kKinds];
    std::string scratch_;  // the text being composed, reused
    std::unique_ptr<ProgressFileWriter> writer_;
    std::filesystem::path folder_;
};
