/*
 * Checks a dictionary that maps GUIDs to shared objects seen as IInterface. Entries are added
 * under one or several GUIDs and looked up by GUID, but withdrawal works by object: removing one
 * GUID also removes the others that lead to the same object. The singleton form holds one such
 * dictionary for the whole process and converts the result to the interface asked for.
 */
#include "shell/DictionnaireExtensions.h"

#include <gtest/gtest.h>

namespace
{
// Virtual inheritance gives TObjetAB a single IInterface part. The IA and IB views of one object
// therefore convert to the same IInterface address, by which they can be recognised as one object.
class IA : public virtual IInterface
{
};
class IB : public virtual IInterface
{
};
class TObjetAB : public IA, public IB
{
};

const QUuid G1{"{11111111-0000-0000-0000-000000000001}"};
const QUuid G2{"{11111111-0000-0000-0000-000000000002}"};
const QUuid G3{"{11111111-0000-0000-0000-000000000003}"};
} // namespace

TEST(DictionnaireExtensions, DuplicateGuidIsRefusedAndFirstRegistrationKept)
{
    TDictionnaireExtensions dictionnaire;
    auto premier = std::make_shared<TObjetAB>();
    auto second = std::make_shared<TObjetAB>();
    dictionnaire.AjouterExtension(G1, premier);
    EXPECT_THROW(dictionnaire.AjouterExtension(G1, second), EDoublonExtension);
    EXPECT_EQ(dictionnaire.GetExtension(G1).get(), static_cast<IInterface *>(premier.get()));
}

TEST(DictionnaireExtensions, AbsentGuidGivesNil)
{
    TDictionnaireExtensions dictionnaire;
    EXPECT_EQ(dictionnaire.GetExtension(G1), nullptr);
    dictionnaire.SupprimerExtension(G1); // withdrawing an absent GUID does nothing
    EXPECT_EQ(dictionnaire.Nombre(), 0);
}

TEST(DictionnaireExtensions, WithdrawingOneGuidWithdrawsTheOtherGuidsOfTheSameObject)
{
    TDictionnaireExtensions dictionnaire;
    auto objet = std::make_shared<TObjetAB>();
    auto autre = std::make_shared<TObjetAB>();
    // The same object published through two different interface views.
    dictionnaire.AjouterExtension(G1, std::static_pointer_cast<IA>(objet));
    // The static casts share ownership with objet, and both views are the same object once
    // converted to IInterface.
    dictionnaire.AjouterExtension(G2, std::static_pointer_cast<IB>(objet));
    // An object of the same class but a separate instance: it has to stay when the other one is
    // withdrawn.
    dictionnaire.AjouterExtension(G3, autre);

    dictionnaire.SupprimerExtension(G2);

    EXPECT_EQ(dictionnaire.GetExtension(G1), nullptr);
    EXPECT_EQ(dictionnaire.GetExtension(G2), nullptr);
    EXPECT_NE(dictionnaire.GetExtension(G3), nullptr);
}

TEST(DictionnaireExtensions, SingletonCastsToTheRequestedInterface)
{
    auto objet = std::make_shared<TObjetAB>();
    // This dictionary outlives the test, so the withdrawal below also serves as clean-up: removing
    // G1 takes G2 with it.
    TSingletonDictionnaireExtensions::AjouterExtension({G1, G2}, objet);
    EXPECT_EQ(TSingletonDictionnaireExtensions::Obtenir<IB>(G2).get(),
              static_cast<IB *>(objet.get()));
    TSingletonDictionnaireExtensions::SupprimerExtension(G1);
    EXPECT_EQ(TSingletonDictionnaireExtensions::Obtenir<IB>(G2), nullptr);
}
