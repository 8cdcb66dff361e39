#pragma once
// The subcommands of tervala-tool. Each returns the process exit status
// (0 success, 1 failure, 2 usage error); argv[0] is the subcommand's first argument.

// dump [--palette-only] [--type N] FILE
int dumpCommand(int argc, char** argv);
// export FILE DIR
int exportCommand(int argc, char** argv);

// Map files (.SWD/.WLD, or dump --type 5/6): prints the map's lines.
int dumpMapCommand(const char* path);
int newMapCommand(int argc, char** argv);
int refreshCommand(int argc, char** argv);
int infoCommand(int argc, char** argv);

int renderCommand(int argc, char** argv);
int transformCommand(int argc, char** argv);
