<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!--
  Quillmark's English language pack. Every text of the program is keyed by its
  numeric resource id: "N" for string N, "D<dialog>.<control>" for a dialog
  control's caption, "M<command>" for a menu command, "M<menu>.<n>" for the
  n-th popup of a menu. String N of a command id is its status-bar prompt and
  tool tip ("prompt\ntip"). String 65000 names the pack's language.
-->
<TS version="2.1" language="en_GB">
<context>
    <name></name>
    <message id="65000"><source>ENG</source><translation>ENG</translation></message>
    <message id="57344"><source>Quillmark</source><translation>Quillmark</translation></message>
    <message id="57345"><source>Ready</source><translation>Ready</translation></message>
    <message id="61443"><source>Untitled</source><translation>Untitled</translation></message>
    <message id="14185"><source>The file could not be found or opened.</source><translation>The file could not be found or opened.</translation></message>

    <!-- Document strings: window title, document name, new-file name, filter name, extension, file type id, file type name -->
    <message id="10130"><source>
Parameter
Parameter set
Parameter files (*.FPD)
.FPD
Quillmark.ParameterSet
Quillmark parameter set</source><translation>
Parameter
Parameter set
Parameter files (*.FPD)
.FPD
Quillmark.ParameterSet
Quillmark parameter set</translation></message>
    <message id="10139"><source>
Position
Position table
Position tables (*.PDC)
.PDC
Quillmark.PositionTable
Quillmark position table</source><translation>
Position
Position table
Position tables (*.PDC)
.PDC
Quillmark.PositionTable
Quillmark position table</translation></message>
    <message id="10135"><source>
Trace
Real-time trace
Trace files (*.SOD)
.SOD
Quillmark.Trace
Quillmark trace</source><translation>
Trace
Real-time trace
Trace files (*.SOD)
.SOD
Quillmark.Trace
Quillmark trace</translation></message>
    <message id="10136"><source>
Monitor
Drive monitor

.MN2

</source><translation>
Monitor
Drive monitor

.MN2

</translation></message>
    <message id="10137"><source>
Trial
Trial run

.AFR

</source><translation>
Trial
Trial run

.AFR

</translation></message>
    <message id="10138"><source>
Multi-monitor
Multi-drive monitor

.MUL

</source><translation>
Multi-monitor
Multi-drive monitor

.MUL

</translation></message>
    <message id="10142"><source>
Script
Drive script
Script files (*.SSC)
.SSC
Quillmark.Script
Quillmark drive script</source><translation>
Script
Drive script
Script files (*.SSC)
.SSC
Quillmark.Script
Quillmark drive script</translation></message>

    <!-- Main menu -->
    <message id="M10128.0"><source>&amp;File</source><translation>&amp;File</translation></message>
    <message id="M10128.1"><source>&amp;Help</source><translation>&amp;Help</translation></message>
    <message id="M57664"><source>&amp;About Quillmark...</source><translation>&amp;About Quillmark...</translation></message>
    <message id="M57665"><source>E&amp;xit</source><translation>E&amp;xit</translation></message>
    <message id="57664"><source>Display program information and version
About</source><translation>Display program information and version
About</translation></message>
    <message id="57665"><source>Quit the application
Exit</source><translation>Quit the application
Exit</translation></message>

    <!-- About box -->
    <message id="D10100"><source>About Quillmark</source><translation>About Quillmark</translation></message>
    <message id="D10100.10101"><source>Quillmark servo drive engineering tool</source><translation>Quillmark servo drive engineering tool</translation></message>

    <!-- Progress dialog -->
    <message id="D10248"><source>Transfer</source><translation>Transfer</translation></message>
    <message id="D10248.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="15437"><source>Close</source><translation>Close</translation></message>
    <message id="15438"><source>The transfer has completed.</source><translation>The transfer has completed.</translation></message>
    <message id="15439"><source>Cancelling the transfer...</source><translation>Cancelling the transfer...</translation></message>
    <message id="15498"><source>The transfer did not stop in time after it was cancelled. It ends in the background; the drive may hold part of the data.</source><translation>The transfer did not stop in time after it was cancelled. It ends in the background; the drive may hold part of the data.</translation></message>
</context>
</TS>
