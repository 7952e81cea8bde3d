// Registers the screens of service packages, payments and cash closing by window name, one group per
// file.
namespace faunora {

void registerPaymentScreens();    // service payment, card control code, cash closing
void registerPriceTableScreens(); // grooming price table, groomer totals
void registerPackageScreens();    // package sale, payment confirmation, unpaid clean-up

void registerScreens_packages()
{
    registerPaymentScreens();
    registerPriceTableScreens();
    registerPackageScreens();
}

} // namespace faunora
