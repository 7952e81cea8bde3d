// Registers the screens of the counter subsystem by window name, one group per file.
namespace faunora {

void registerCounterScreens();  // counter, picker, time clock, webcam view
void registerRequestScreens();  // store request list and its dialogs

void registerScreens_counter()
{
    registerCounterScreens();
    registerRequestScreens();
}

} // namespace faunora
