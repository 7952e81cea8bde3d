/*
 * Checks that a slot key, column times 100 plus slot, turns into the slot's time text, and that a
 * date turns into a three-letter weekday.
 */
#include "core/routines/SlotLabels.h"

#include <gtest/gtest.h>

using namespace faunora;

TEST(HorarioSlot, LabelsEverySlotOfTheBookWhateverTheColumn)
{
    // The position is the slot number, so slot 4 is "09:EE" and slot 5 is "10:00"; a label moved
    // here shifts every later slot.
    const char* esperado[29] = {"08:00", "08:30", "09:00", "09:30", "09:EE", "10:00", "10:30", "10:EE",
                                "11:00", "11:30", "11:EE", "12:00", "12:30", "12:EE", "13:00", "13:30",
                                "13:EE", "14:00", "14:30", "14:EE", "15:00", "15:30", "15:EE", "16:00",
                                "16:30", "17:00", "17:30", "18:00", "18:30"};
    for (int coluna = 1; coluna <= 6; ++coluna)
        for (int slot = 0; slot <= 28; ++slot)
            EXPECT_EQ(HorarioSlot(short(coluna * 100 + slot)), QString::fromLatin1(esperado[slot]))
                << "key " << coluna * 100 + slot;
}

TEST(HorarioSlot, SlotPartOutsideTheBookGivesEmptyText)
{
    EXPECT_EQ(HorarioSlot(105), "10:00");
    EXPECT_EQ(HorarioSlot(605), "10:00");
    EXPECT_EQ(HorarioSlot(104), "09:EE");
    EXPECT_EQ(HorarioSlot(128), "18:30");
    // 129 fails because slot 29 is past the last, 28; 5 has a valid slot but column 0, so it is
    // empty too.
    for (short key : {129, 199, 650, 99, 5, 0, -105})
        EXPECT_EQ(HorarioSlot(key), QString()) << "key " << key;
}

TEST(DiaSemanaAbrev, NamesTheWeekdaySundayFirst)
{
    // 2024-03-10 is a Sunday.
    const QStringList nomes = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    // Eight days are walked so that the step from SAB back to DOM is covered.
    for (int i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(DiaSemanaAbrev(QDate(2024, 3, 10).addDays(i)), nomes[i]);
    EXPECT_EQ(DiaSemanaAbrev(QDate(2026, 12, 12)), "SAB");
    EXPECT_EQ(DiaSemanaAbrev(QDate(2000, 1, 2)), "DOM");
}
