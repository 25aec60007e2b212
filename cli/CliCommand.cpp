/*
 * Parses console arguments into a CliCommand. A first pass looks for --json anywhere, so even an
 * error knows its output form. A second pass takes the flags, the verb and the remaining words.
 * Rules for each verb then check those words and flags, and the verb table serves lookups in both
 * directions.
 */
#include "cli/CliCommand.h"

#include <iterator>

namespace velamen {
namespace {

struct VerbName {
  CliVerb verb;
  const wchar_t* name;
};

constexpr VerbName kVerbs[] = {
    {CliVerb::kHelp, L"help"},       {CliVerb::kCheck, L"check"},   {CliVerb::kList, L"list"},
    {CliVerb::kPreview, L"preview"}, {CliVerb::kClean, L"clean"},   {CliVerb::kStatus, L"status"},
    {CliVerb::kProtect, L"protect"},
};

std::optional<CliVerb> VerbOf(const std::wstring& word) {
  for (const VerbName& entry : kVerbs) {
    if (word == entry.name) return entry.verb;
  }
  return std::nullopt;
}

ParsedCommandLine Failure(std::wstring error, bool json) {
  ParsedCommandLine parsed;
  parsed.error = std::move(error);
  parsed.json = json;
  return parsed;
}

}  // namespace

const wchar_t* CliVerbName(CliVerb verb) {
  for (const VerbName& entry : kVerbs) {
    if (entry.verb == verb) return entry.name;
  }
  // Reached only for a verb missing from the table.
  return L"";
}

ParsedCommandLine ParseCliArguments(const std::vector<std::wstring>& arguments) {
  CliCommand command;
  std::vector<std::wstring> words;
  bool verbSeen = false;
  bool json = false;
  for (const std::wstring& argument : arguments) {
    if (argument == L"--json") json = true;
  }
  for (const std::wstring& argument : arguments) {
    if (argument == L"--json") continue;
    // Help returns as soon as it is met, with only the flags seen so far; an error in an earlier
    // argument has already returned.
    if (argument == L"--help" || argument == L"-h" || argument == L"/?") {
      command.verb = CliVerb::kHelp;
      command.json = json;
      ParsedCommandLine parsed;
      parsed.command = command;
      parsed.json = json;
      return parsed;
    }
    if (argument == L"--fix" || argument == L"--yes" || argument == L"-y") {
      if (argument == L"--fix") command.fix = true;
      else command.yes = true;
      continue;
    }
    // A lone "-" is not taken as an option and goes on as a verb or a word.
    if (argument.size() > 1 && argument[0] == L'-') return Failure(L"未知的选项：" + argument, json);
    // The first non-option argument is the verb and the later ones are words: "clean 3 cookies
    // --yes" gives clean, the categories {3, cookies} and yes.
    if (!verbSeen) {
      const std::optional<CliVerb> verb = VerbOf(argument);
      if (!verb) return Failure(L"未知的命令：" + argument, json);
      command.verb = *verb;
      verbSeen = true;
      continue;
    }
    words.push_back(argument);
  }
  if (!verbSeen) return Failure(L"缺少命令", json);
  command.json = json;
  // These checks come after the whole pass, so a flag may stand before or after its verb.
  if (command.fix && command.verb != CliVerb::kCheck) return Failure(L"--fix 只用于 check", json);
  if (command.yes && command.verb != CliVerb::kClean) return Failure(L"--yes 只用于 clean", json);
  switch (command.verb) {
    case CliVerb::kPreview:
    case CliVerb::kClean:
      command.categories = std::move(words);
      break;
    case CliVerb::kProtect:
      // protect takes exactly a kind and on or off; the kind itself is not checked here.
      if (words.size() != 2) return Failure(L"protect 需要保护类型和 on 或 off", json);
      if (words[1] != L"on" && words[1] != L"off") return Failure(L"protect 的开关只能是 on 或 off：" + words[1], json);
      command.protectKind = words[0];
      command.protectOn = words[1] == L"on";
      break;
    default:
      // Any other verb rejects words, and the message names the first extra one.
      if (!words.empty()) return Failure(std::wstring(CliVerbName(command.verb)) + L" 不接受参数：" + words[0], json);
      break;
  }
  ParsedCommandLine parsed;
  parsed.command = std::move(command);
  parsed.json = json;
  return parsed;
}

std::wstring CliUsageText() {
  return L"用法：VelamenCli <命令> [选项]\n"
         L"  check [--fix]            运行隐私体检；--fix 一键修复勾选的风险项\n"
         L"  list                     列出痕迹清理的类别（编号、标识、默认勾选）\n"
         L"  preview [类别...]        扫描并列出清理将删除的每一条痕迹\n"
         L"  clean [类别...] [--yes]  删除预览列出的痕迹；终端上先询问，--yes 不询问\n"
         L"  status                   显示每一项保护的状态\n"
         L"  protect <类型> on|off    打开或关闭一项保护\n"
         L"选项：--json 在标准输出写一个 JSON 文档\n"
         L"类别：编号或标识（见 list）；不写类别时为默认勾选的类别。\n"
         L"保护类型：antitrack account file network camera lan\n"
         L"退出码：0 完成且无风险，1 发现风险或痕迹，2 用法错误，3 失败或被中断\n";
}

}  // namespace velamen
