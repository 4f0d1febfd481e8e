#pragma once
// A window whose one view, 'hold', holds a layout and a widget of its own: helpers of ours that a
// view keeps among its widget's children must be found among those.

inline constexpr const char* kHolderWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="hldw">
  <property name="windowTitle"><string>Holder</string></property>
  <layout class="QHBoxLayout" name="row">
   <item><widget class="QFrame" name="hold">
     <property name="minimumSize"><size><width>120</width><height>60</height></size></property>
     <layout class="QVBoxLayout" name="inside"><item><widget class="QLabel" name="heldLabel"><property name="text"><string>Held</string></property></widget></item></layout>
   </widget></item>
  </layout>
 </widget>
</ui>
)";
