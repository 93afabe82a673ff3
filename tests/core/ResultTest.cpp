#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Error;
using engine::ErrorKind;
using engine::Result;

// An error of several faults gives back exactly the lines it was made of, empty ones included.
TEST(Error, KeepsEveryLineOfAnErrorOfSeveralFaults) {
    const std::vector<std::vector<std::string>> cases = {
        {"one"}, {"one", "two"}, {"", "after an empty line"}, {"before an empty line", ""}, {"a", "", "b"}};
    for (const std::vector<std::string>& lines : cases) {
        const Error error = Error::OfLines(lines);
        EXPECT_EQ(error.Lines(), lines) << error.message;
        EXPECT_EQ(error.kind, ErrorKind::Failed);
    }
    EXPECT_EQ(Error::OfLines({"a", "b"}).message, "a\nb");
}

// A failure says its kind to the caller that acts on it; success has none.
TEST(Result, TellsAFailuresKindAndSucceedsWithOrWithoutAProduct) {
    const Result<void> done;
    EXPECT_TRUE(done);
    EXPECT_FALSE(done.failedWith(ErrorKind::Failed));

    const Result<void> missing = Error::Of("cannot open 'x'", ErrorKind::Missing);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.failedWith(ErrorKind::Missing));
    EXPECT_FALSE(missing.failedWith(ErrorKind::Unreadable));
    EXPECT_EQ(missing.error().message, "cannot open 'x'");

    Result<std::string> text = std::string("product");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 7u);
    EXPECT_EQ(*text, "product");
    EXPECT_FALSE(text.failedWith(ErrorKind::Missing));
}
