#pragma once
// Where the remote configuration lives (a record of the boot scene's data).
#include <string>

struct AdIdsLinkHolder {
    std::string GitPath;    ///< URL of the live document (https)
    std::string LocalPath;  ///< not used
};
