#pragma once
// Reads the console program's JSON output in the tests; a document that does
// not parse fails the test.

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

namespace velamen::test {

inline Json::Value ParseJsonDocument(const std::string& text) {
  Json::Value value;
  Json::CharReaderBuilder builder;
  std::string errors;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors << text;
  return value;
}

}  // namespace velamen::test
