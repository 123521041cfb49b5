// The reference extension of the start-up benchmark: a Ruby extension whose one function
// creates a QApplication and shows an empty 800 x 600 window, and nothing else.

#include <QApplication>
#include <QWidget>

#include <ruby.h>

namespace {

VALUE showWindow(VALUE)
{
    static int argc = 1;
    static char name[] = "ruby";
    static char* argv[] = { name, nullptr };
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    QApplication::exec();
    return Qnil;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void Init_MinimalWindow()
{
    const VALUE module = rb_define_module("MinimalWindow");
    rb_define_module_function(module, "show", RUBY_METHOD_FUNC(showWindow), 0);
}
