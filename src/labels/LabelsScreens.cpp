// Registers the shelf-label screens and label windows by window name.
#include "labels/GONDOLA1.h"
#include "labels/GONDOLA2.h"
#include "labels/GONDOLAS_ZEBRA_4200.h"
#include "labels/LabelDemoHandOvers.h"
#include "labels/LabelLayouts.h"
#include "labels/codbar1.h"
#include "labels/codbar2.h"
#include "labels/digito.h"
#include "labels/ecommerceGondolas.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_labels()
{
    registerScreen<GONDOLA1>("GONDOLA1");
    registerScreen<GONDOLA2>("GONDOLA2");
    registerScreen<GONDOLAS_ZEBRA_4200>("GONDOLAS_ZEBRA_4200");
    registerScreen<ecommerceGondolas>("ecommerceGondolas");
    registerScreen<codbar1>("codbar1");
    registerScreen<codbar2>("codbar2");
    registerScreen<digito>("digito");
    // This window has its own class and is registered above, so the loop does not add it; it is
    // listed here to get its demo hand-over as well.
    QStringList labelWindows{QStringLiteral("GONDOLAS_ZEBRA_4200")};
    for (const LabelLayout& layout : promotionLabelLayouts() + loyaltyLabelLayouts() + otherLabelLayouts()) {
        labelWindows << QString::fromLatin1(layout.window);
        // The layout is captured by value: the joined list is gone after the loop, while the
        // factory runs when a window is opened.
        registerScreen(labelWindows.last(), [layout](QWidget* parent) { return new LayoutLabelWindow(parent, layout); });
    }
    // Comes last, because it needs the finished list of names.
    registerLabelDemoHandOvers(labelWindows);
}

} // namespace faunora
