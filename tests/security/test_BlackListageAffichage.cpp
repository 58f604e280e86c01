// The plain and HTML texts of the address/machine records.
#include "ContexteBlackListage.h"

#include <gtest/gtest.h>

namespace
{

// One suspended address record at 10:00:00 and one machine record at 10:00:05.
void Remplir(TContexteBlackListage &c)
{
    c.ModeMachine();
    // Brings the address limit back from the 30000 of ModeMachine, so that three failures of 100
    // points are enough to suspend.
    c.B.SetLimiteBlackListage(false, 300);
    for (int i = 0; i < 3; ++i)
        c.Echec(QStringLiteral("10.0.0.7"));
    // Separates the two records in time, which fixes their order in the texts.
    platform::AvancerHorloge(5 * platform::UneSeconde);
    // This event is worth 1 point, so the machine record stays far below its limit.
    c.Echec(QStringLiteral("10.0.0.8"), QStringLiteral("PC-1"),
            QStringLiteral("IdentificationMachine"));
}

// Each record gives its state, address, machine, time, number of suspensions and points. The
// separator also closes the last field, and an address record keeps an empty machine field.
TEST(BlackListageAffichage, PlainTextInDateOrder)
{
    TContexteBlackListage c;
    EXPECT_EQ(c.B.ProduireChainePourAffichageBlackListIP(), QString());
    Remplir(c);
    EXPECT_EQ(c.B.ProduireChainePourAffichageBlackListIP(),
              QStringLiteral("En Black-Liste;10.0.0.7;;10:00:00;1;300;"
                             "No Black-Liste;10.0.0.8;PC-1;10:00:05;0;1;"));
    c.B.SetSeparateurPourAffichage(QStringLiteral("|"));
    EXPECT_EQ(c.B.ProduireChainePourAffichageBlackListIP(),
              QStringLiteral("En Black-Liste|10.0.0.7||10:00:00|1|300|"
                             "No Black-Liste|10.0.0.8|PC-1|10:00:05|0|1|"));
}

// At 10:02:05 the 119 s address suspension is over: the points drop from 300 to 200, while the
// suspension count and the time are kept. No other call comes between, so producing the text is
// enough to apply this. Both records remain, being younger than 31 minutes.
TEST(BlackListageAffichage, PlainTextAfterPurge)
{
    TContexteBlackListage c;
    Remplir(c);
    platform::AvancerHorloge(2 * platform::UneMinute);
    EXPECT_EQ(c.B.ProduireChainePourAffichageBlackListIP(),
              QStringLiteral("No Black-Liste;10.0.0.7;;10:00:00;1;200;"
                             "No Black-Liste;10.0.0.8;PC-1;10:00:05;0;1;"));
}

TEST(BlackListageAffichage, HtmlTable)
{
    TContexteBlackListage c;
    const QString entete = QStringLiteral(
        "<TABLE cellspacing=\"0\" cellpadding=\"0\"><TR align=center>"
        "<TD class=titre width=74px>Heure</TD><TD class=titre width=240px>IP</TD>"
        "<TD class=titre width=34px>Etat</TD><TD class=titre width=48px>Nb. sus.</TD>"
        "<TD class=titreborddroit width=48px>Points</TD></TR>");
    // An empty table still gets its header row, unlike the plain text, which is empty.
    EXPECT_EQ(c.B.ProduireChainePourAffichageHTMLBlackListIP(),
              entete + QStringLiteral("</TABLE>"));
    Remplir(c);
    // The machine follows the address in the same cell, and a record that is not suspended gets a
    // blank state cell without colour.
    EXPECT_EQ(c.B.ProduireChainePourAffichageHTMLBlackListIP(),
              entete +
                  QStringLiteral("<TR><TD class=contenubordgauche>10:00:00</TD>"
                                 "<TD class=contenu>10.0.0.7</TD>"
                                 "<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>S</TD>"
                                 "<TD align=\"center\" class=contenu>1</TD>"
                                 "<TD align=\"center\" class=contenuborddroit>300</TD></TR>"
                                 "<TR><TD class=contenubordgauche>10:00:05</TD>"
                                 "<TD class=contenu>10.0.0.8 - PC-1</TD>"
                                 "<TD class=contenu>&nbsp;</TD>"
                                 "<TD align=\"center\" class=contenu>0</TD>"
                                 "<TD align=\"center\" class=contenuborddroit>1</TD></TR>"
                                 "</TABLE>"));
}

} // namespace
