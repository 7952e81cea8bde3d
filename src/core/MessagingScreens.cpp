// Registers this group's screens by window name.
namespace faunora {

void registerMessagingScreens() {}

} // namespace faunora
