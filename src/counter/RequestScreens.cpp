// Registers the store request screens by window name.
namespace faunora {

void registerRequestScreens() {}

} // namespace faunora
