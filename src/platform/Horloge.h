#pragma once
// The program's clock. Times are TDateTime values: days since 30 December 1899 in local
// wall-clock time, the fraction being the time of day. Code that measures delays reads the
// time here, so that tests can freeze and move the clock instead of sleeping.
#include <QDateTime>
#include <QString>

using TDateTime = double;

namespace platform
{

inline constexpr TDateTime UneMilliseconde = 1.0 / 86400000.0;
inline constexpr TDateTime UneSeconde = 1.0 / 86400.0;
inline constexpr TDateTime UneMinute = 1.0 / 1440.0;

// Current time: the system clock, or the frozen time set by FixerHorloge.
TDateTime Maintenant();
QDateTime MaintenantQt();

// Test control: freeze the clock at a time, move the frozen clock, return to the system clock.
void FixerHorloge(TDateTime aMaintenant);
void AvancerHorloge(TDateTime aDuree);
void LibererHorloge();
bool HorlogeFixee();

// Freezes the clock for a scope (tests).
class THorlogeFixee
{
public:
    explicit THorlogeFixee(TDateTime aMaintenant) { FixerHorloge(aMaintenant); }
    ~THorlogeFixee() { LibererHorloge(); }
    THorlogeFixee(const THorlogeFixee &) = delete;
    THorlogeFixee &operator=(const THorlogeFixee &) = delete;
};

// Conversions between local date-times and TDateTime (millisecond precision). Before day
// zero the integer part counts back while the fraction still adds the time of day.
TDateTime VersTDateTime(const QDateTime &aDateHeure);
QDateTime VersQDateTime(TDateTime aDateHeure);
TDateTime EncoderDateHeure(int aAnnee, int aMois, int aJour, int aHeure = 0, int aMinute = 0,
                           int aSeconde = 0, int aMilliseconde = 0);

// Whole seconds between two times, rounded to the millisecond first so that a difference
// that is exactly N seconds never reads as N - 1.
qint64 SecondesEntre(TDateTime aA, TDateTime aB);

// The default display formats: "dd/MM/yyyy", "hh:mm:ss" and both separated by a space.
QString FormatDate(TDateTime aDateHeure);
QString FormatHeure(TDateTime aDateHeure);
QString FormatDateHeure(TDateTime aDateHeure);

} // namespace platform
