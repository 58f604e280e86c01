// Prints the unit the package installs for the relay: the unit the installer writes, for the
// packaged program, under the relay's own name and still without a main server.
#include "Const_Application.h"
#include "shell/UniteSystemd.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: zebunite <installed program>\n", stderr);
        return 2;
    }
    TypeDescriptionUnite unite;
    unite.Titre = platform::Texte(ressources::RelaisZEB);
    unite.Description = platform::Texte(ressources::ServiceDuRelaisZEB);
    unite.Executable = QString::fromLocal8Bit(argv[1]);
    unite.Compte = QString::fromLatin1(CompteServiceParDefaut);
    std::fputs("# The relay as a service, installed but not enabled: it needs its main server.\n"
               "# \"zebrelais -InstallerServiceNT ...\" writes a unit of this form with the\n"
               "# server's address, port and password in /etc/systemd/system; or give them to\n"
               "# this unit with \"systemctl edit zebrelais\". See zebrelais(8).\n",
               stdout);
    std::fputs(qUtf8Printable(TexteUniteRelais(unite)), stdout);
    return 0;
}
