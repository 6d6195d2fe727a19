/*
 * Checks an event's parts, queues a copy of them and later joins them into three texts. Only the
 * colon form is sent; the nested and underscore forms just go to the debug log.
 */
#include "publisher/analytics/AnalyticsManager.h"

#include "engine/platform/Log.h"
#include "publisher/analytics/Quillory_GA_Events.h"
#include "publisher/analytics/ThreadDispatcher.h"

void AnalyticsManager::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>* data) {
    if (!data) return;
    if (data->empty() || data->size() >= 5) {
        bh::Log::error("Invalid Placement Length\nIt should be greater than 0 and less than 5!");
        return;
    }
    // The parts are captured by value because the caller's vector may be gone when the action
    // runs.
    ThreadDispatcher::Enqueue([type, parts = *data] { Send(type, parts); });
}

void AnalyticsManager::Send(AnalyticsType type, const std::vector<std::string>& data) {
    // The nested-object form: {"a":{"b":"c"}} for three parts.
    std::string& sb = stringBuilder;
    sb.clear();
    for (size_t i = 0; i + 1 < data.size(); ++i) sb += "{\"" + data[i] + "\":";
    sb += "\"" + data.back() + "\"";
    // Each part but the last opened a brace, so three parts need two closing ones. The size check
    // before queuing keeps this subtraction and back() valid.
    sb.append(data.size() - 1, '}');
    const std::string json = sb;
    sb.clear();
    for (const std::string& part : data) sb += ":" + part;
    const std::string gaForm = sb;
    sb.clear();
    for (const std::string& part : data) sb += "_" + part;
    const std::string underscoreForm = sb;
    sb.clear();

    const std::string typeName(analyticsTypeName(type));
    Quillory_GA_Events::SendCustomEvent(typeName + gaForm);
    bh::Log::debug("Custom Events\n" + json + "\n" + typeName + gaForm + "\n" + typeName +
                   underscoreForm);
}
