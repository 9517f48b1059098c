// The runtime's own texts; this file's literals are compiled as GBK.
#include "fatal_messages.h"

#include <string>

namespace form {

const char* const message_definition_unreadable = "载入窗口模板数据段出错!";
const char* const message_start_window_not_loadable = "载入启动窗口失败";
const char* const fatal_box_title = "错误";

Text message_allocation_failed(std::size_t bytes) {
  return "分配 " + std::to_string(bytes) + " 字节内存失败!";
}

Text fatal_box_text(std::string_view message, long long code) {
  Text text = "运行时出错!\r\n\r\n";
  if (code != 0) text += "错误代码：" + std::to_string(code) + "\r\n\r\n";
  text += "错误信息：";
  text += message;
  text += "\r\n";
  return text;
}

}  // namespace form
