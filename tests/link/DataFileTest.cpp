#include "link/DataFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zemlix {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DataFile, ANameAtTheFileSystemLimitStillTakesTheRecords) {
    char folder[] = "/tmp/zemlix-datafile-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/" + std::string(251, 'd') + ".TXT";
    DataFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Append("r1\r\n"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(path), "r1\r\n");
    std::remove(path.c_str());
    rmdir(folder);
}

}  // namespace
}  // namespace zemlix
