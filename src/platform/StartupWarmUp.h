#pragma once
// Start-up work that needs neither a window nor a database, done on a helper thread while the
// application object connects to the display (where it mostly waits on the display server): the
// font configuration, read at the first text, and the database drivers with the libraries they
// bring, loaded at the first connection. The first window then finds them ready; nothing else changes.
#include <thread>

namespace faunora {

class StartupWarmUp {
public:
    StartupWarmUp(); // before the application object
    ~StartupWarmUp();
    void finish(); // once the application object exists, before any window
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread m_helper;
};

} // namespace faunora
