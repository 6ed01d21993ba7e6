#pragma once
// Identity of the tests' own add-in library, and where it writes down what the host did.
#define TEST_ADDIN_PROGID "TrovexTestAddin.Connect"
#define TEST_ADDIN_CLSID "{3F9B6C20-7A41-4E8D-B5C2-19D0E6A7F481}"
#define TEST_ADDIN_DOC_PROGID "TrovexTestAddin.Document"
#define TEST_ADDIN_DOC_CLSID "{A06D2E71-C35B-4F19-8D4A-72B9E0C1F5D3}"
#define TEST_ADDIN_NAME "Trovex 测试插件"
#define TEST_ADDIN_DESCRIPTION "Writes down how the host connects it.\r\n* adds a button\r\n* makes a tool window"
#define TEST_ADDIN_BUTTON "Test &Add-in"
#define TEST_ADDIN_TOOLWINDOW "Test results"
#define TEST_ADDIN_GUID "{0B5D7E39-4C62-4A18-9F03-D8E21B6C7A95}"
// HKEY_CURRENT_USER: the log (one line per event: "connect <mode>", "disconnect <mode>",
// "click") and the switch that makes the connection fail (FailConnect = 1).
#define TEST_ADDIN_LOG_KEY "Software\\TrovexTest\\IdeAddin"
