// CSV reading and writing for tevor-cat.
#include "tools/tevor-cat/csv.hpp"

namespace tevor::cat {

namespace {

char detectDelimiter(std::string_view text) {
  const std::string_view header = text.substr(0, text.find('\n'));
  if (header.find(',') == std::string_view::npos && header.find(';') != std::string_view::npos) {
    return ';';
  }
  return ',';
}

bool blankRecord(const CsvRecord& r) {
  return r.fields.size() == 1 && r.fields[0].empty();
}

}  // namespace

CsvParse parseCsv(std::string_view text) {
  CsvParse result;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CsvTable table;
  table.delimiter = detectDelimiter(text);
  std::size_t line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    CsvRecord record;
    record.line = line;
    std::string field;
    bool quotedField = false;
    bool endOfRecord = false;
    while (!endOfRecord) {
      if (i >= text.size()) {
        record.fields.push_back(std::move(field));
        break;
      }
      const char c = text[i];
      if (c == '"' && field.empty() && !quotedField) {
        // A quoted field: up to the closing quote, "" standing for one quote.
        quotedField = true;
        const std::size_t startLine = line;
        ++i;
        bool closed = false;
        while (i < text.size()) {
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (text[i] == '\n') ++line;
          field.push_back(text[i++]);
        }
        if (!closed) {
          result.errorLine = startLine;
          result.error = "a quoted field is not closed";
          return result;
        }
        continue;
      }
      if (c == table.delimiter) {
        record.fields.push_back(std::move(field));
        field.clear();
        quotedField = false;
        ++i;
      } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      } else if (c == '\n') {
        record.fields.push_back(std::move(field));
        ++i;
        ++line;
        endOfRecord = true;
      } else {
        field.push_back(c);
        ++i;
      }
    }
    if (!blankRecord(record)) table.records.push_back(std::move(record));
  }
  result.table = std::move(table);
  return result;
}

std::string csvField(std::string_view text, char delimiter) {
  const bool needsQuotes =
      text.find_first_of(std::string{delimiter, '"', '\n', '\r'}) != std::string_view::npos ||
      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!needsQuotes) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string csvLine(const std::vector<std::string>& fields, char delimiter) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out.push_back(delimiter);
    out += csvField(fields[i], delimiter);
  }
  out.push_back('\n');
  return out;
}

}  // namespace tevor::cat
