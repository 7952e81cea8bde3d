#pragma once
// What the appointment details and the service launch show of one appointment: its header (store,
// professional, service, day and time, pet, breed, contact, phone, status) and the services
// launched on it with their total.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class QTableWidget;

namespace faunora {

struct AppointmentHeader {
    QString nomeFantasia;
    QString nome;    // the pet
    QString cliente; // the contact person
    QString raca;
    QString fone;
    QString nomeProfissional;
    QString servico;
    QDate data;
    QString hora;
    int status = 0;
};

// The appointment number a caller passed in Parametro(0): a whole number, or 0 when it is none.
int appointmentNumberOf(const QVariant& slot);

// A registered pet's appointment (no name of its own) is told through the pet and its customer, any
// other through what the appointment carries. Nothing when the appointment, or what it points to, is
// missing.
std::optional<AppointmentHeader> readAppointmentHeader(int idAgendamento);

// "Data: dd/mm/yy hh:mm:ss".
QString headerDateText(const AppointmentHeader& header);
// A phone of more than 2 characters in the mask "(##)#####-####"; nothing otherwise.
std::optional<QString> headerPhoneText(const QString& fone);

struct LaunchedService {
    int id = 0;
    QString servico;
    double valor = 0;
};

QList<LaunchedService> readLaunchedServices(int idAgendamento);
// "0" without services, else the sum written "0.00".
QString launchedTotalText(const QList<LaunchedService>& services);

// Fills a services grid (hidden number, description, value, then `extra` in every line's later
// columns) and returns the total text.
QString fillLaunchedServices(QTableWidget* grid, const QList<LaunchedService>& services, const QStringList& extra = {});

} // namespace faunora
