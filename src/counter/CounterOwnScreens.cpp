// Registers the counter's own screens by window name.
namespace faunora {

void registerCounterScreens() {}

} // namespace faunora
