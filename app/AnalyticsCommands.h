#pragma once

namespace app {

class Driver;

/// The driver's `analytics` command: whether analytics is authorised, the queue, the last answer
/// and the last event ids. Never a key.
void addAnalyticsCommands(Driver& driver);

}  // namespace app
