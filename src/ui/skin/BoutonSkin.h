#pragma once
// Skinned push button: drawn by the application style sheet in the band colours.
#include <QPushButton>

class TBoutonSkin : public QPushButton
{
    Q_OBJECT

public:
    explicit TBoutonSkin(const QString &aTexte = QString(), QWidget *aParent = nullptr);
};
