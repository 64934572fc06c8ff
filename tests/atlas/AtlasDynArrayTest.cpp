/*
 * Checks the reference-counted dynamic array through its free functions, then the registry that
 * creates objects from a class name. IntArray and Ints convert between array records and plain
 * lists of values, so expectations stay readable. The records are managed by hand: what a test
 * creates or clones it must give back with DynArrayFree, which also sets the caller's pointer to
 * null, and an added reference needs a free of its own.
 */
#include "AtlasDynArray.h"
#include "AtlasRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::int32_t> Ints(const TDynArrayRecord *AArray)
{
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < DynArrayCount(AArray); ++i)
        values.push_back(DynArrayGetInt(AArray, i));
    return values;
}

TDynArrayRecord *IntArray(std::initializer_list<std::int32_t> AValues)
{
    TDynArrayRecord *array = DynArrayCreate(4, static_cast<std::int32_t>(AValues.size()));
    std::int32_t i = 0;
    for (std::int32_t value : AValues)
        DynArraySetInt(array, i++, value);
    return array;
}

TEST(AtlasGeometryDynArray, GrowsWithZeroedItemsAndKeepsItsBlockWhenItemsAreDeleted)
{
    TDynArrayRecord *array = IntArray({7, 8});
    DynArraySetLength(array, 4);
    EXPECT_EQ(Ints(array), (std::vector<std::int32_t>{7, 8, 0, 0}));
    DynArrayInsert(array, 1);
    DynArraySetInt(array, 1, 5);
    EXPECT_EQ(Ints(array), (std::vector<std::int32_t>{7, 5, 8, 0, 0}));
    // Index 5 equals the count, so this insert appends a zeroed item. The deletes at 9 and -1
    // below fall outside the array and change nothing.
    DynArrayInsert(array, 5);
    EXPECT_EQ(DynArrayCount(array), 6);
    DynArrayDelete(array, 0);
    DynArrayDelete(array, 9);
    DynArrayDelete(array, -1);
    EXPECT_EQ(Ints(array), (std::vector<std::int32_t>{5, 8, 0, 0, 0}));
    EXPECT_EQ(DynArraySetInt(array, 0, 3), 5);
    DynArrayFree(array);
    EXPECT_EQ(array, nullptr);
}

TEST(AtlasGeometryDynArray, MoveTakesTheItemOutAndPutsItAtTheTarget)
{
    struct Case
    {
        std::int32_t From, To;
        std::vector<std::int32_t> Expected;
    };
    // The target index counts after the removal: moving 0 to 3 takes the 1 out, leaving 2, 3, 4,
    // and puts it last. Target 4 equals the count, so that move leaves the array as it was.
    const Case cases[] = {
        {0, 3, {2, 3, 4, 1}},
        {3, 0, {4, 1, 2, 3}},
        {1, 1, {1, 2, 3, 4}},
        {1, 4, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        TDynArrayRecord *array = IntArray({1, 2, 3, 4});
        DynArrayMove(array, c.From, c.To);
        EXPECT_EQ(Ints(array), c.Expected) << c.From << " to " << c.To;
        DynArrayFree(array);
    }
}

TEST(AtlasGeometryDynArray, NilArraysAreRefusedWithTheirMessages)
{
    TDynArrayRecord *none = nullptr;
    // Cloning or freeing null does nothing, while resizing, moving or inserting throws.
    EXPECT_EQ(DynArrayClone(none), nullptr);
    DynArrayFree(none);
    try {
        DynArraySetLength(none, 3);
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DynArraySetLength: Invalid Parameter"));
    }
    try {
        DynArrayMove(none, 0, 1);
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DynArrayMove: Invalid Parameter"));
    }
    EXPECT_THROW(DynArrayInsert(none, 0), EAtlasException);
    EXPECT_THROW(DynArrayCreate(4, -1), EAtlasException);
}

TEST(AtlasGeometryDynArray, ALentBlockOutlivesTheHolderThatFreesItFirst)
{
    TDynArrayRecord *owner = IntArray({1, 2, 3});
    TDynArrayRecord *borrower = owner;
    // Copying the pointer adds no reference by itself; without this call the first free would
    // release the block that borrower still reads.
    DynArrayAddRef(owner);
    DynArrayFree(owner);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(Ints(borrower), (std::vector<std::int32_t>{1, 2, 3}));
    TDynArrayRecord *copy = DynArrayClone(borrower);
    // A count of 0 goes with a single holder, so one free is enough for the clone.
    EXPECT_EQ(copy->RefCount, 0);
    DynArrayFree(borrower);
    EXPECT_EQ(Ints(copy), (std::vector<std::int32_t>{1, 2, 3}));
    DynArrayFree(copy);
}

TEST(AtlasGeometryDynArray, PointerArraysFindTheirReferences)
{
    int a = 0;
    int b = 0;
    TDynArrayRecord *array = DynArrayCreate(kDynArrayPointerSize, 2);
    DynArraySetPtr(array, 0, &a);
    DynArraySetPtr(array, 1, &b);
    EXPECT_EQ(DynArrayIndexOf(array, &b), 1);
    EXPECT_EQ(DynArrayIndexOf(array, nullptr), -1);
    EXPECT_EQ(DynArraySetPtr(array, 1, nullptr), &b);
    DynArrayFree(array);
    TDynArrayRecord *ints = IntArray({0});
    // The stored 0 must not pass for a null pointer, since the items here are 4-byte integers.
    EXPECT_EQ(DynArrayIndexOf(ints, nullptr), -1);
    DynArrayFree(ints);
}

class TRegisteredThing : public TAtlasRoot
{
public:
    explicit TRegisteredThing(int AValue) : Value(AValue) {}
    QString ClassName() const override { return QStringLiteral("TRegisteredThing"); }
    int Value;
};

TEST(AtlasGeometryClassRegistry, CreatesARegisteredClassByItsExactName)
{
    RegisterGlobeClass<TRegisteredThing, TAtlasRoot, int>(QStringLiteral("TRegisteredThing"));
    const std::unique_ptr<TAtlasRoot> thing =
        CreateGlobeObject<TAtlasRoot, int>(QStringLiteral("TRegisteredThing"), 42);
    EXPECT_EQ(thing->ClassName(), QStringLiteral("TRegisteredThing"));
    EXPECT_EQ(thing->PrintableClassName(), QStringLiteral("TRegisteredThing"));
    EXPECT_EQ(static_cast<TRegisteredThing &>(*thing).Value, 42);
    try {
        CreateGlobeObject<TAtlasRoot, int>(QStringLiteral("tregisteredthing"), 1);
        FAIL();
    } catch (const EAtlasException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class tregisteredthing not found"));
    }
    // The constructor argument types are part of the lookup, so a double finds nothing under a
    // name registered for int. The extra parentheses keep the macro from splitting the call at the
    // template's comma.
    EXPECT_THROW((CreateGlobeObject<TAtlasRoot, double>(QStringLiteral("TRegisteredThing"), 1.0)), EAtlasException);
}

} // namespace
