/*
 * Hands the arguments to CCorvanaApp::Run and returns its exit code.
 */
#include "app/CCorvanaApp.h"

int main(int argc, char** argv) {
    return CCorvanaApp::Run(argc, argv);
}
