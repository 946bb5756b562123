// The smallest module: one property, kept, and a method that answers with
// its argument.
#include <orva/module.h>

int main() {
    orva::sdk::Module m("Echo_Class");
    m.property("CurrentPath");
    m.method("Echo",
             [](orva::sdk::Args& args) { return args.empty() ? orva::sdk::Value() : args[0]; });
    return m.run();
}
