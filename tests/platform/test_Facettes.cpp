/*
 * Checks TFacettes, which gives access to one object through several interfaces. A set is built
 * from an object, from a published service through De, or from a wider set. It is complete or
 * empty: a service that lacks one of the interfaces gives none of them.
 */
#include "platform/Interface.h"

#include <gtest/gtest.h>

namespace
{

class IPremiere : public virtual IInterface
{
public:
    virtual int Premiere() const = 0;
};

class ISeconde : public virtual IInterface
{
public:
    virtual int Seconde() const = 0;
};

// Both interfaces inherit IInterface virtually, so the object has a single IInterface part and
// converts to IInterfacePtr without ambiguity.
class TLesDeux : public IPremiere, public ISeconde
{
public:
    int Premiere() const override { return 1; }
    int Seconde() const override { return 2; }
};

class TPremiereSeule : public IPremiere
{
public:
    int Premiere() const override { return 1; }
};

using TDeuxFacettes = TFacettes<IPremiere, ISeconde>;

TEST(Facettes, FromAnObjectEachFacetIsThatObject)
{
    TLesDeux objet;
    const TDeuxFacettes facettes(&objet);
    ASSERT_TRUE(facettes);
    EXPECT_EQ(facettes.Facette<IPremiere>(), static_cast<IPremiere *>(&objet));
    EXPECT_EQ(facettes.Facette<ISeconde>()->Seconde(), 2);
}

TEST(Facettes, NullObjectGivesNoFacet)
{
    // The null pointer keeps its type, so this goes through construction from an object.
    const TDeuxFacettes facettes(static_cast<TLesDeux *>(nullptr));
    EXPECT_FALSE(facettes);
    EXPECT_EQ(facettes.Facette<IPremiere>(), nullptr);
}

TEST(Facettes, PublishedServiceGivesFacetsOnlyWhenItImplementsThemAll)
{
    const IInterfacePtr lesDeux = std::make_shared<TLesDeux>();
    const TDeuxFacettes trouvees = TDeuxFacettes::De(lesDeux);
    ASSERT_TRUE(trouvees);
    EXPECT_EQ(trouvees.Facette<ISeconde>()->Seconde(), 2);

    // IPremiere is implemented here, yet it is not given either, because ISeconde is missing.
    const TDeuxFacettes partielles = TDeuxFacettes::De(std::make_shared<TPremiereSeule>());
    EXPECT_FALSE(partielles);
    EXPECT_EQ(partielles.Facette<IPremiere>(), nullptr);
    EXPECT_FALSE(TDeuxFacettes::De(nullptr));
}

TEST(Facettes, NarrowerSetKeepsTheSameFacets)
{
    TLesDeux objet;
    const TDeuxFacettes deux(&objet);
    const TFacettes<ISeconde> une(deux);
    EXPECT_EQ(une.Facette<ISeconde>(), deux.Facette<ISeconde>());
}

} // namespace
