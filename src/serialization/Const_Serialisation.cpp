#include "serialization/Const_Serialisation.h"

QString FormaterTexte(const QString &modele, const QStringList &arguments)
{
    QString resultat;
    resultat.reserve(modele.size() + 32);
    int suivant = 0;
    for (qsizetype i = 0; i < modele.size(); ++i) {
        const QChar c = modele.at(i);
        if (c != u'%' || i + 1 >= modele.size()) {
            resultat.append(c);
            continue;
        }
        if (modele.at(i + 1) == u'%') {
            resultat.append(u'%');
            ++i;
            continue;
        }
        // Optional explicit index "n:" before the conversion letter.
        qsizetype j = i + 1;
        int index = -1;
        while (j < modele.size() && modele.at(j).isDigit())
            ++j;
        if (j > i + 1 && j < modele.size() && modele.at(j) == u':') {
            index = modele.mid(i + 1, j - i - 1).toInt();
            ++j;
        } else {
            j = i + 1;
        }
        if (j < modele.size() && QStringLiteral("sdxu").contains(modele.at(j))) {
            const int position = index >= 0 ? index : suivant;
            suivant = position + 1;
            if (position < arguments.size())
                resultat.append(arguments.at(position));
            i = j;
            continue;
        }
        resultat.append(c);
    }
    return resultat;
}

QString TexteFormate(const TRessourceTexte &ressource, const QStringList &arguments)
{
    return FormaterTexte(platform::Texte(ressource), arguments);
}
