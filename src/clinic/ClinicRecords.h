#pragma once
// The clinic's clients, pets and weights (CADASTRO_97): the row a new pet gets at
// once, the weight history and the checks the main screen makes at a save.
#include <QString>
#include <optional>

namespace faunora {

// The row of a new pet, written at once with only its owner; returns the code the file gave it (the
// highest plus 1).
int insertNewPet(int clientCode);
// Drops the row of a pet that was started for the client and never saved, only while it is still that
// (a saved pet has a name): another computer may have saved the row meanwhile.
void deletePet(int petCode, int clientCode);

// The first client of the file (table order), if any.
std::optional<int> firstClientCode();

// A weight as typed (decimal comma), when it is a number.
std::optional<double> typedWeight(const QString& text);
// Whether a save writes a weight row: the field holds a number that differs from the weight the pet
// had when editing began (none for a new pet).
bool weightChanged(const std::optional<double>& baseline, const QString& typed);
// Appends the pet's weight as typed, dated today.
void appendWeight(int petCode, const QString& typed);

// What the clinic's pet screens show of a pet and its owner.
struct PetHeader {
    int code = 0;
    QString name, breed, weight, owner, ownerCpf, ownerRg;
};
// The pet of that code with its owner's name; none when there is no such pet.
std::optional<PetHeader> petHeader(int petCode);

// A birth date typed in a client or pet field: warned about when it is no date, never refused.
bool isTypedDate(const QString& text);

} // namespace faunora
