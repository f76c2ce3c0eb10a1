// Command identifiers of the main menu and the accelerator table. The labels and keys
// live in the command table (app/MainMenu.def, app/MainAccel.def); the .rc files include
// this header too, which is why the identifiers are macros rather than an enum.
#pragma once

#define kCmdNew 101
#define kCmdOpen 102
#define kCmdSave 103
#define kCmdSaveAs 104
#define kCmdClose 105
#define kCmdResort 106
#define kCmdProperties 107
#define kCmdExit 108
#define kCmdUndo 109
#define kCmdCut 110
#define kCmdCopy 111
#define kCmdPaste 112
#define kCmdClear 113
#define kCmdHelp 114
#define kCmdAbout 115
#define kCmdAdd 116
#define kCmdRemove 117
#define kCmdDuplicate 118
#define kCmdShowDecimal 119
#define kCmdFind 120
#define kCmdFindNext 121
#define kCmdTest 122
#define kCmdRender 123
#define kCmdInsertSymbol 124
#define kCmdPageUp 150
#define kCmdPageDown 151
#define kCmdFirst 152
#define kCmdLast 153
#define kCmdLineUp 154
#define kCmdLineDown 155
#define kCmdNextRow 156

#define kFirstMenuCommand 101
#define kLastMenuCommand 156

#ifndef RC_INVOKED
using CommandId = int;
#endif
