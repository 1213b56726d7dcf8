#include "SystemToolTable.h"

#include <map>

#include "TextUtil.h"

namespace SystemToolTable {
namespace {

struct ToolPair
{
    const wchar_t* command;
    const wchar_t* description;
};

// The tools as the launcher has always listed them, spellings included.
constexpr ToolPair kTools[] = {
    {L"eudcedit", L"造字程序"},
    {L"fsmgmt", L"共享文件夹管理器"},
    {L"gpedit", L"组策略"},
    {L"iexpress", L"工具，系统自带"},
    {L"logoff", L"注销命令"},
    {L"lusrmgr", L"本机用户和组"},
    {L"mdsched", L"Windows 内存诊断"},
    {L"mstsc", L"远程桌面连接"},
    {L"msconfig", L"系统配置实用程序"},
    {L"mplayer2", L"简易Widnows Media Player"},
    {L"mspaint", L"画图"},
    {L"magnify", L"放大镜"},
    {L"mmc", L"打开控制台"},
    {L"mobsync", L"同步命令"},
    {L"notepad", L"记事本"},
    {L"nslookup", L"网络管理的工具向导"},
    {L"narrator", L"讲述人"},
    {L"netstat", L"an(TC)命令检查接口"},
    {L"optionalfeatures", L"启用或关闭 Windows 功能"},
    {L"osk", L"屏幕键盘"},
    {L"perfmon", L"计算机性能监测程序"},
    {L"regedt32", L"注册表编辑器"},
    {L"rsop", L"组策略结果集"},
    {L"regedit", L"注册表"},
    {L"services", L"本地服务设置"},
    {L"sysedit", L"系统配置编辑器"},
    {L"sigverif", L"文件签名验证程序"},
    {L"shrpubw", L"创建共享文件夹"},
    {L"cleanmgr", L"磁盘清理工具"},
    {L"compmgmt", L"计算机管理"},
    {L"conf", L"启动系统配置实用程序"},
    {L"charmap", L"启动字符映射表"},
    {L"calc", L"启动计算器"},
    {L"chkdsk", L"磁盘检查"},
    {L"cmd", L"命令提示符"},
    {L"certmgr", L"证书管理实用程序"},
    {L"clipbrd", L"剪贴板查看器"},
    {L"dvdplay", L"DVD播放器"},
    {L"diskmgmt", L"磁盘管理实用程序"},
    {L"dfrg", L"磁盘碎片整理程序"},
    {L"devmgmt", L"设备管理器"},
    {L"dxdiag", L"检查DirectX信息"},
    {L"dcomcnfg", L"系统组件服务"},
    {L"explorer", L"资源管理器"},
    {L"eventvwr", L"事件查看器"},
};

using ToolMap = std::map<std::wstring, std::wstring>;

// One pair's side as key, the other as value.
ToolMap BuildMap(const wchar_t* ToolPair::*key, const wchar_t* ToolPair::*value)
{
    ToolMap map;
    for (const ToolPair& tool : kTools) {
        map.emplace(tool.*key, tool.*value);
    }
    return map;
}

// Each lookup builds its own table on first use; a function-local static is built once
// even when two threads ask at the same time.
const ToolMap& DescriptionsByCommand()
{
    static const ToolMap table = BuildMap(&ToolPair::command, &ToolPair::description);
    return table;
}

// std::wstring compares by code unit, which is the order the first-match rule relies on.
const ToolMap& CommandsByDescription()
{
    static const ToolMap table = BuildMap(&ToolPair::description, &ToolPair::command);
    return table;
}

}  // namespace

std::wstring DescriptionOf(const std::wstring& command)
{
    const ToolMap& table = DescriptionsByCommand();
    const auto found = table.find(ToLowerWide(command));
    return found == table.end() ? std::wstring() : found->second;
}

std::wstring CommandOf(const std::wstring& text)
{
    for (const auto& [description, command] : CommandsByDescription()) {
        if (description.find(text) != std::wstring::npos) {
            return command;
        }
    }
    return std::wstring();
}

}  // namespace SystemToolTable
