// The script module "Zuvosku" that the host's Ruby interpreter loads.
#include "extension/HostProcess.h"
#include "extension/PluginEntry.h"
#include "picker/SKUPickerData.h"

#include <ruby.h>

#include <cstring>

SKUPickerData g_pickerData {};

namespace {

VALUE g_module = Qnil;

void secure()
{
#ifdef ZUVOSKU_HAVE_RB_SECURE
    rb_secure(4);
#endif
}

// Raises (and does not return) where no window may open: RuntimeError in a process forked from the
// one that started the picker, ThreadError on any other thread than the one that loaded the
// extension, the application object's (Qt's objects belong to it), judged as Qt judges it.
void requireLoadingThread(const char* function)
{
    if (Quarel::HostProcess::isForkOfStartedHost())
        rb_raise(rb_eRuntimeError, "Zuvosku.%s: the picker cannot run in a forked process", function);
    if (!IsApplicationThread())
        rb_raise(rb_eThreadError, "Zuvosku.%s must be called from the thread that loaded Zuvosku", function);
}

bool slotInRange(uint32_t index)
{
    return index < g_pickerData.pickedCount && index < uint32_t(SKUPickerSlotCount);
}

VALUE rb_doabout(VALUE)
{
    secure();
    requireLoadingThread("ShowAbout");
    ShowPickerAboutDialog();
    return Qtrue;
}

VALUE rb_dopick(VALUE, VALUE colour)
{
    secure();
    requireLoadingThread("PickColor");
    const uint32_t value = NUM2UINT(colour); // raises before the record is touched
    std::memset(&g_pickerData, 0, sizeof g_pickerData);
    g_pickerData.hasInitialColor = value != SKUNoInitialColor ? 1 : 0;
    g_pickerData.initialColor = value;
    return ShowPickerDialog(&g_pickerData) != 0 ? Qtrue : Qfalse;
}

VALUE rb_getpickedcount(VALUE)
{
    secure();
    return rb_uint2inum(g_pickerData.pickedCount);
}

VALUE rb_getpicked(VALUE, VALUE index)
{
    secure();
    const uint32_t slot = NUM2UINT(index);
    return rb_uint2inum(slotInRange(slot) ? g_pickerData.pickedColors[slot] : 0);
}

VALUE rb_getpickedname(VALUE, VALUE index)
{
    secure();
    const uint32_t slot = NUM2UINT(index);
    return rb_str_new2(slotInRange(slot) ? g_pickerData.pickedNames[slot] : "");
}

VALUE rb_getappend(VALUE)
{
    secure();
    return g_pickerData.appendDisabled == 0 ? Qtrue : Qfalse;
}

} // namespace

extern "C" ZUVOSKU_ENTRY void Init_Zuvosku()
{
    if (InitPlugin() == 0)
        return;
    g_module = rb_define_module("Zuvosku");
    rb_global_variable(&g_module);
    rb_define_module_function(g_module, "ShowAbout", RUBY_METHOD_FUNC(rb_doabout), 0);
    rb_define_module_function(g_module, "PickColor", RUBY_METHOD_FUNC(rb_dopick), 1);
    rb_define_module_function(g_module, "GetPickedCount", RUBY_METHOD_FUNC(rb_getpickedcount), 0);
    rb_define_module_function(g_module, "GetPickedColor", RUBY_METHOD_FUNC(rb_getpicked), 1);
    rb_define_module_function(g_module, "GetPickedColorName", RUBY_METHOD_FUNC(rb_getpickedname), 1);
    rb_define_module_function(g_module, "AppendPickedColor", RUBY_METHOD_FUNC(rb_getappend), 0);
}
