// Registers the shelf-label screens and label windows by window name.
#include "labels/GONDOLA1.h"
#include "labels/GONDOLA2.h"
#include "labels/GONDOLAS_ZEBRA_4200.h"
#include "labels/LabelLayouts.h"
#include "labels/codbar1.h"
#include "labels/codbar2.h"
#include "labels/digito.h"
#include "labels/ecommerceGondolas.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

namespace {
template <class Screen>
void registra(const char* name)
{
    registerScreen(QString::fromLatin1(name), [](QWidget* p) { return new Screen(p); });
}
} // namespace

void registerScreens_labels()
{
    registra<GONDOLA1>("GONDOLA1");
    registra<GONDOLA2>("GONDOLA2");
    registra<GONDOLAS_ZEBRA_4200>("GONDOLAS_ZEBRA_4200");
    registra<ecommerceGondolas>("ecommerceGondolas");
    registra<codbar1>("codbar1");
    registra<codbar2>("codbar2");
    registra<digito>("digito");
    for (const LabelLayout& layout : promotionLabelLayouts() + loyaltyLabelLayouts() + otherLabelLayouts())
        registerScreen(QString::fromLatin1(layout.window),
                       [layout](QWidget* parent) { return new LayoutLabelWindow(parent, layout); });
}

} // namespace faunora
