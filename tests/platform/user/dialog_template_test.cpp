// A dialog template of known size, as a module's resource is: read up to its
// end and no further, refused when it is cut short.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_builder.h"
#include "user/dialog_template.h"

namespace {

TEST(DialogTemplateOfKnownSize, ReadsAsTheUnboundedFormAndRefusesEveryCut) {
    usertest::DialogBuilder builder(WS_POPUP, 140, 90, u"Settings");
    builder.item(0x0080, IDOK, u"Done", BS_PUSHBUTTON, 5, 5, 40, 14)
        .item(0x0081, 1005, u"2", ES_NUMBER, 5, 25, 30, 12);
    wce::user::DialogTemplate whole, sized;
    ASSERT_TRUE(wce::user::parseDialogTemplate(builder.get(), &whole));
    const auto* bytes = reinterpret_cast<const BYTE*>(builder.get());
    ASSERT_TRUE(wce::user::parseDialogTemplate(bytes, builder.size(), &sized));
    EXPECT_EQ(sized.title, whole.title);
    EXPECT_EQ(sized.face, whole.face);
    ASSERT_EQ(sized.items.size(), 2u);
    EXPECT_EQ(sized.items[1].header.id, 1005);
    EXPECT_EQ(sized.items[1].title, u"2");

    // Each cut lands in a copy of exactly that length, so a read past it is
    // a fault the sanitizers report.
    for (size_t length = 0; length < builder.size(); ++length) {
        std::vector<BYTE> cut(bytes, bytes + length);
        wce::user::DialogTemplate parsed;
        EXPECT_FALSE(wce::user::parseDialogTemplate(cut.data(), cut.size(), &parsed))
            << "a template cut to " << length << " of " << builder.size() << " bytes was accepted";
    }
}

} // namespace
