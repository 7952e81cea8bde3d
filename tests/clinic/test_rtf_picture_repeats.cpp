// The pictures a clinic document may hold (PNG, JPEG, bitmaps, metafiles, pictures in links, pictures
// that declare much with little data), each repeated as many times as a document takes, are refused
// with a message or read and shown in the box within the budget of time and memory.
#include "RtfShownInBox.h"

using namespace faunora;
using namespace faunora::test;

TEST(RtfPictureRepeats, EveryRepeatedPictureIsRefusedOrShownWithinTheBudget)
{
    showEachRepeated([](const repeats::RtfElement& element) { return element.repeated.contains("\\pict"); });
}
