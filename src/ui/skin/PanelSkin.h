#pragma once
// Skinned panel: a plain container in the skin's panel colour, with or without a border.
#include <QFrame>

class TPanelSkin : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool sansBordure READ SansBordure WRITE DefinirSansBordure)

public:
    explicit TPanelSkin(QWidget *aParent = nullptr);

    bool SansBordure() const { return FSansBordure; }
    void DefinirSansBordure(bool aSansBordure);

private:
    bool FSansBordure = false;
};
