// Registers the screens of the core subsystem by window name, one group per file.
namespace faunora {

void registerSharedScreens();    // printer chooser
void registerStartupScreens();   // store menus, store chooser
void registerStaffScreens();     // password prompt, staff register, flags, password, incidents, phone book
void registerMessagingScreens(); // mail window

void registerScreens_core()
{
    registerSharedScreens();
    registerStartupScreens();
    registerStaffScreens();
    registerMessagingScreens();
}

} // namespace faunora
