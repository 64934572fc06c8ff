/*
 * Checks which connection servers count as alternative, and that the two coordinate records
 * compare field by field, with the sign held in a separate flag.
 */
#include "mtTypes.h"

#include <gtest/gtest.h>

TEST(VocabMtTypes, OnlyTheTwoAlternativeServersAreAlternative)
{
    const struct
    {
        TmtConnectionServerType server;
        bool alternative;
    } cases[] = {{mtcstAuto, false}, {mtcstMainServer, false}, {mtcstAlterServer1, true}, {mtcstAlterServer2, true}};
    for (const auto &c : cases) {
        TmtCommunicateInfo info;
        info.ConnectionServerType = c.server;
        EXPECT_EQ(info.AlternativeServer(), c.alternative) << int(c.server);
    }
}

TEST(VocabMtTypes, CoordinateRecordsAreEqualOnlyWhenAllFourFieldsAre)
{
    const TmtrDMS dms{12, 34, 56, true};
    EXPECT_EQ(dms, (TmtrDMS{12, 34, 56, true}));
    // Each variant changes exactly one field, so an equality operator that skipped a field would
    // fail on that variant. The last one differs in the sign flag alone.
    for (const TmtrDMS &other :
         {TmtrDMS{13, 34, 56, true}, TmtrDMS{12, 35, 56, true}, TmtrDMS{12, 34, 57, true}, TmtrDMS{12, 34, 56, false}})
        EXPECT_NE(dms, other);

    const TmtrDM dm{12, 34, 99, false};
    EXPECT_EQ(dm, (TmtrDM{12, 34, 99, false}));
    for (const TmtrDM &other :
         {TmtrDM{11, 34, 99, false}, TmtrDM{12, 33, 99, false}, TmtrDM{12, 34, 98, false}, TmtrDM{12, 34, 99, true}})
        EXPECT_NE(dm, other);
}
