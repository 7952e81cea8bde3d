// A report's fifty phone photos dragged from one program instance to another, a test of its own for
// the time it takes (the other program reads and checks them for half a minute).
#include "ClinicTwoPrograms.h"

using namespace faunora;
using namespace faunora::test;

namespace {

class ClinicLargeDrop : public ClinicTwoPrograms {};

// Fifty phone photos of MEL's exam (210 MB) dragged with the mouse onto THOR's exam in the other
// program and let go as soon as the pointer shows the other program's answer (or after three seconds,
// as a person lets go): that program has not read them yet (it reads and checks them for half a
// minute). The drop is taken once they are read, with the taking program's windows drawn meanwhile:
// THOR's exam gets all fifty, byte for byte; answered as a copy, MEL's exam keeps them. (The program
// read them before it answered the drag, so the drag went off unanswered: nothing, and no word.)
TEST_F(ClinicLargeDrop, FiftyPhotosDroppedBeforeTheOtherProgramReadThemAreTakenOnceRead)
{
    const QByteArray photo = grainyPhoto(4000, 3000, 12, 92);
    storeExam(kMel, "Exame de MEL", QList<QByteArray>(50, photo));
    storeExam(kThor, "Exame de THOR", {});
    auto mel = instance(kMel, "Vet_Exames", 0);
    auto thor = instance(kThor, "Vet_Exames", 1300);
    mel->ask("keys rtxt_Exames ctrl+a");
    const QPoint from = mel->where("rtxt_Exames", "selection");
    display.press(from);
    display.carry(from, thor->where("rtxt_Exames", "end"));
    const int paintsBefore = thor->ask("paints").value("paints").toInt();
    mel->askUntil("dragcursor", [](const QJsonObject& a) { return a.value("cursor") == QLatin1String("copy"); }, 3000);
    display.release();

    const QJsonObject taken = documentOf(*thor, "rtxt_Exames", [](const QJsonObject& d) { return count(d, "pictures") >= 50; });
    EXPECT_EQ(count(taken, "pictures"), 50);
    EXPECT_TRUE(pictureDigests(taken) == QStringList(50, sha1(photo))) << "byte for byte";
    EXPECT_TRUE(thor->messages().isEmpty()) << thor->messages().join(" | ").toStdString();
    EXPECT_GT(thor->ask("paints").value("paints").toInt(), paintsBefore + 4) << "drawn while it read them";
    EXPECT_EQ(count(documentOf(*mel, "rtxt_Exames"), "pictures"), 50) << "a copy: the exam it came from keeps them";
    EXPECT_TRUE(mel->running());
}

} // namespace
