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
    <message id="27002"><source>No., Changed, Enabled, Mode 1, Mode 2, Code, Position, Speed, Value 5, Value 6, Value 7
</source><translation>No., Changed, Enabled, Mode 1, Mode 2, Code, Position, Speed, Value 5, Value 6, Value 7
</translation></message>
    <message id="57344"><source>Quillmark</source><translation>Quillmark</translation></message>
    <message id="57345"><source>Ready</source><translation>Ready</translation></message>
    <message id="61443"><source>Untitled</source><translation>Untitled</translation></message>
    <message id="10830"><source>Settings cannot be kept: the program's configuration folder cannot be created or written. Changes made now are lost when the program ends.</source><translation>Settings cannot be kept: the program's configuration folder cannot be created or written. Changes made now are lost when the program ends.</translation></message>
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
    <message id="M10128.2"><source>&amp;Communication</source><translation>&amp;Communication</translation></message>
    <message id="M10128.3"><source>&amp;Drive</source><translation>&amp;Drive</translation></message>
    <message id="M10128.4"><source>&amp;Tools</source><translation>&amp;Tools</translation></message>
    <message id="M10128.5"><source>&amp;Window</source><translation>&amp;Window</translation></message>
    <message id="M10128.6"><source>&amp;Help</source><translation>&amp;Help</translation></message>
    <message id="M57600"><source>&amp;New...	Ctrl+N</source><translation>&amp;New...	Ctrl+N</translation></message>
    <message id="M57601"><source>&amp;Open...	Ctrl+O</source><translation>&amp;Open...	Ctrl+O</translation></message>
    <message id="M57602"><source>&amp;Close</source><translation>&amp;Close</translation></message>
    <message id="M57603"><source>&amp;Save	Ctrl+S</source><translation>&amp;Save	Ctrl+S</translation></message>
    <message id="M57604"><source>Save &amp;As...</source><translation>Save &amp;As...</translation></message>
    <message id="M57606"><source>P&amp;rint Setup...</source><translation>P&amp;rint Setup...</translation></message>
    <message id="M57607"><source>&amp;Print...	Ctrl+P</source><translation>&amp;Print...	Ctrl+P</translation></message>
    <message id="M57609"><source>Print Pre&amp;view</source><translation>Print Pre&amp;view</translation></message>
    <message id="M18776"><source>New Parameter Set &amp;from...</source><translation>New Parameter Set &amp;from...</translation></message>
    <message id="M18782"><source>New Position &amp;Table from...</source><translation>New Position &amp;Table from...</translation></message>
    <message id="M59392"><source>&amp;Toolbar</source><translation>&amp;Toolbar</translation></message>
    <message id="M59393"><source>&amp;Status Bar</source><translation>&amp;Status Bar</translation></message>
    <message id="M18869"><source>Parameter &amp;Information</source><translation>Parameter &amp;Information</translation></message>
    <message id="M18772"><source>Communication &amp;Settings...</source><translation>Communication &amp;Settings...</translation></message>
    <message id="M32923"><source>&amp;Connection Table...</source><translation>&amp;Connection Table...</translation></message>
    <message id="M18877"><source>Periodic Connection &amp;Check</source><translation>Periodic Connection &amp;Check</translation></message>
    <message id="M32933"><source>&amp;Reset Connection States</source><translation>&amp;Reset Connection States</translation></message>
    <message id="M12291"><source>Drive &amp;Monitor</source><translation>Drive &amp;Monitor</translation></message>
    <message id="M10852"><source>&amp;Trial Run</source><translation>&amp;Trial Run</translation></message>
    <message id="M32928"><source>M&amp;ulti-Drive Monitor</source><translation>M&amp;ulti-Drive Monitor</translation></message>
    <message id="M18815"><source>&amp;Real-Time Trace</source><translation>&amp;Real-Time Trace</translation></message>
    <message id="M33017"><source>&amp;Script Editor</source><translation>&amp;Script Editor</translation></message>
    <message id="M32966"><source>&amp;Protocol Change...</source><translation>&amp;Protocol Change...</translation></message>
    <message id="M33045"><source>Software &amp;Reset...</source><translation>Software &amp;Reset...</translation></message>
    <message id="M57648"><source>&amp;New Window</source><translation>&amp;New Window</translation></message>
    <message id="M57650"><source>&amp;Cascade</source><translation>&amp;Cascade</translation></message>
    <message id="M57651"><source>&amp;Tile</source><translation>&amp;Tile</translation></message>
    <message id="M57649"><source>&amp;Arrange</source><translation>&amp;Arrange</translation></message>
    <message id="57600"><source>Create a new parameter set, trace, position table or script
New</source><translation>Create a new parameter set, trace, position table or script
New</translation></message>
    <message id="57601"><source>Open an existing file
Open</source><translation>Open an existing file
Open</translation></message>
    <message id="57602"><source>Close the active document
Close</source><translation>Close the active document
Close</translation></message>
    <message id="57603"><source>Save the active document
Save</source><translation>Save the active document
Save</translation></message>
    <message id="57604"><source>Save the active document with a new name
Save As</source><translation>Save the active document with a new name
Save As</translation></message>
    <message id="57606"><source>Change the printer and printing options
Print Setup</source><translation>Change the printer and printing options
Print Setup</translation></message>
    <message id="57607"><source>Print the active document
Print</source><translation>Print the active document
Print</translation></message>
    <message id="57609"><source>Display full pages
Print Preview</source><translation>Display full pages
Print Preview</translation></message>
    <message id="18776"><source>Create a parameter set from a drive model, a file or a drive
New parameter set</source><translation>Create a parameter set from a drive model, a file or a drive
New parameter set</translation></message>
    <message id="18782"><source>Create a position table from a drive model, a file or a drive
New position table</source><translation>Create a position table from a drive model, a file or a drive
New position table</translation></message>
    <message id="59392"><source>Show or hide the toolbar
Toolbar</source><translation>Show or hide the toolbar
Toolbar</translation></message>
    <message id="59393"><source>Show or hide the status bar
Status Bar</source><translation>Show or hide the status bar
Status Bar</translation></message>
    <message id="18869"><source>Show or hide the parameter information window
Parameter information</source><translation>Show or hide the parameter information window
Parameter information</translation></message>
    <message id="18772"><source>Choose the serial port and its settings
Communication settings</source><translation>Choose the serial port and its settings
Communication settings</translation></message>
    <message id="32923"><source>Edit the table of connected drives
Connection table</source><translation>Edit the table of connected drives
Connection table</translation></message>
    <message id="18877"><source>Check the connected drives periodically
Connection check</source><translation>Check the connected drives periodically
Connection check</translation></message>
    <message id="32933"><source>Mark every connection as not checked
Reset connection states</source><translation>Mark every connection as not checked
Reset connection states</translation></message>
    <message id="12291"><source>Watch the current drive
Drive monitor</source><translation>Watch the current drive
Drive monitor</translation></message>
    <message id="10852"><source>Operate the current drive from the PC
Trial run</source><translation>Operate the current drive from the PC
Trial run</translation></message>
    <message id="32928"><source>Watch every connected drive
Multi-drive monitor</source><translation>Watch every connected drive
Multi-drive monitor</translation></message>
    <message id="18815"><source>Record the drives' signals
Real-time trace</source><translation>Record the drives' signals
Real-time trace</translation></message>
    <message id="33017"><source>Edit, download and run drive scripts
Script editor</source><translation>Edit, download and run drive scripts
Script editor</translation></message>
    <message id="32966"><source>Change the drive's communication protocol
Protocol change</source><translation>Change the drive's communication protocol
Protocol change</translation></message>
    <message id="33045"><source>Restart the drive's software
Software reset</source><translation>Restart the drive's software
Software reset</translation></message>
    <message id="57648"><source>Open another window for the active document
New Window</source><translation>Open another window for the active document
New Window</translation></message>
    <message id="57650"><source>Arrange windows so they overlap
Cascade</source><translation>Arrange windows so they overlap
Cascade</translation></message>
    <message id="57651"><source>Arrange windows as non-overlapping tiles
Tile</source><translation>Arrange windows as non-overlapping tiles
Tile</translation></message>
    <message id="57649"><source>Arrange the windows
Arrange</source><translation>Arrange the windows
Arrange</translation></message>
    <message id="10810"><source>Standard</source><translation>Standard</translation></message>
    <message id="10853"><source>A trial run window is open. Close the trial run first, so that the drive is back under its own control.</source><translation>A trial run window is open. Close the trial run first, so that the drive is back under its own control.</translation></message>
    <message id="14430"><source>Another window is using the drives, or the periodic connection check is on. Use the drives from this window as well?</source><translation>Another window is using the drives, or the periodic connection check is on. Use the drives from this window as well?</translation></message>
    <message id="14137"><source>Files of this kind cannot be opened here.</source><translation>Files of this kind cannot be opened here.</translation></message>
    <message id="14939"><source>Open</source><translation>Open</translation></message>
    <message id="14940"><source>Save as CSV</source><translation>Save as CSV</translation></message>
    <message id="14941"><source>The file will be saved in CSV format, which keeps the values but not every setting. Continue?</source><translation>The file will be saved in CSV format, which keeps the values but not every setting. Continue?</translation></message>
    <message id="14945"><source>Quillmark files|*.FPD;*.SOD;*.PDC;*.SSC|</source><translation>Quillmark files|*.FPD;*.SOD;*.PDC;*.SSC|</translation></message>
    <message id="14946"><source>|All files (*.*)|*.*||</source><translation>|All files (*.*)|*.*||</translation></message>
    <message id="14958"><source>Trace files (*.SOD)|*.SOD;*.sod|All files (*.*)|*.*||</source><translation>Trace files (*.SOD)|*.SOD;*.sod|All files (*.*)|*.*||</translation></message>
    <message id="14959"><source>Parameter files (*.FPD)|*.FPD|All files (*.*)|*.*||</source><translation>Parameter files (*.FPD)|*.FPD|All files (*.*)|*.*||</translation></message>
    <message id="10805"><source>Position tables (*.PDC)|*.PDC|All files (*.*)|*.*||</source><translation>Position tables (*.PDC)|*.PDC|All files (*.*)|*.*||</translation></message>
    <message id="10818"><source>CSV files (*.CSV)|*.CSV|All files (*.*)|*.*||</source><translation>CSV files (*.CSV)|*.CSV|All files (*.*)|*.*||</translation></message>
    <message id="23065"><source>No servo type is configured or enabled. Check [ServoType] and [EnableServo] in BrenloSRV.ini.</source><translation>No servo type is configured or enabled. Check [ServoType] and [EnableServo] in BrenloSRV.ini.</translation></message>
    <message id="15432"><source>Create a new </source><translation>Create a new </translation></message>
    <message id="15433"><source>.</source><translation>.</translation></message>
    <message id="61699"><source>Save changes to %1?</source><translation>Save changes to %1?</translation></message>
    <message id="D10243"><source>New</source><translation>New</translation></message>
    <message id="M10128.0"><source>&amp;File</source><translation>&amp;File</translation></message>
    <message id="M10128.1"><source>&amp;View</source><translation>&amp;View</translation></message>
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
    <message id="DPrintAbort"><source>Printing</source><translation>Printing</translation></message>
    <message id="DPrintAbort.1000"><source>Printing...</source><translation>Printing...</translation></message>
    <message id="DPrintAbort.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="15437"><source>Close</source><translation>Close</translation></message>
    <message id="15438"><source>The transfer has completed.</source><translation>The transfer has completed.</translation></message>
    <message id="15439"><source>Cancelling the transfer...</source><translation>Cancelling the transfer...</translation></message>
    <message id="15498"><source>The transfer did not stop in time after it was cancelled. It ends in the background; the drive may hold part of the data.</source><translation>The transfer did not stop in time after it was cancelled. It ends in the background; the drive may hold part of the data.</translation></message>
    <!-- Connection check -->
    <message id="14420"><source>not checked</source><translation>not checked</translation></message>
    <message id="14421"><source>no answer</source><translation>no answer</translation></message>
    <message id="14422"><source>ready</source><translation>ready</translation></message>
    <message id="14423"><source>ready (servo on)</source><translation>ready (servo on)</translation></message>
    <message id="14424"><source>unknown state</source><translation>unknown state</translation></message>
    <message id="14425"><source>No.%d: </source><translation>No.%d: </translation></message>
    <message id="14452"><source>Alarm on drive No.%d</source><translation>Alarm on drive No.%d</translation></message>
    <message id="14413"><source>Drive No.%d reports an alarm. Open the drive monitor?</source><translation>Drive No.%d reports an alarm. Open the drive monitor?</translation></message>
    <message id="10817"><source>Drive No.%d reports an alarm. See the drive monitor.</source><translation>Drive No.%d reports an alarm. See the drive monitor.</translation></message>
    <message id="11800"><source>The periodic connection check is now off.</source><translation>The periodic connection check is now off.</translation></message>
    <!-- Sheet -->
    <message id="14468"><source>DejaVu Sans</source><translation>DejaVu Sans</translation></message>
    <message id="15443"><source>C&amp;lose</source><translation>C&amp;lose</translation></message>
    <message id="15488"><source>D&amp;rive:</source><translation>D&amp;rive:</translation></message>
    <message id="10807"><source>Another window is communicating with the drive in use. Try again when it has finished.</source><translation>Another window is communicating with the drive in use. Try again when it has finished.</translation></message>
    <message id="10804"><source>The connection list could not be saved. The previous connection stays in effect.</source><translation>The connection list could not be saved. The previous connection stays in effect.</translation></message>
    <!-- Connection dialogs -->
    <message id="10432"><source>Built-in drive simulator</source><translation>Built-in drive simulator</translation></message>
    <message id="10433"><source>Serial port</source><translation>Serial port</translation></message>
    <message id="10434"><source>USB serial adaptor</source><translation>USB serial adaptor</translation></message>
    <message id="10435"><source>The port must be the built-in simulator or the path of a serial device, such as /dev/ttyUSB0.</source><translation>The port must be the built-in simulator or the path of a serial device, such as /dev/ttyUSB0.</translation></message>
    <message id="10800"><source>The connection table or the drives' states could not be read.</source><translation>The connection table or the drives' states could not be read.</translation></message>
    <message id="10801"><source>The connection table did not take an entry: its station is not valid.</source><translation>The connection table did not take an entry: its station is not valid.</translation></message>
    <message id="10806"><source>Two entries have the same station. Every drive needs a station of its own.</source><translation>Two entries have the same station. Every drive needs a station of its own.</translation></message>
    <message id="10808"><source>A trace or position table window uses the current drive. Change the connection table all the same?</source><translation>A trace or position table window uses the current drive. Change the connection table all the same?</translation></message>
    <message id="10815"><source>Delete entry No.%d?</source><translation>Delete entry No.%d?</translation></message>
    <message id="14128"><source>The station must be 1 to 255, or BRD for every drive.</source><translation>The station must be 1 to 255, or BRD for every drive.</translation></message>
    <message id="14210"><source>Close the parameter, monitor, trial run, multi-monitor, trace and position table windows before you change the connection table.</source><translation>Close the parameter, monitor, trial run, multi-monitor, trace and position table windows before you change the connection table.</translation></message>
    <message id="27501"><source>|^ No. |&lt;State            |&lt;Name                              |^ Station </source><translation>|^ No. |&lt;State            |&lt;Name                              |^ Station </translation></message>
    <message id="10997"><source>The drive could not be reached. Check the connection settings.</source><translation>The drive could not be reached. Check the connection settings.</translation></message>
    <message id="15100"><source>Change the drive's protocol with its protocol change command?</source><translation>Change the drive's protocol with its protocol change command?</translation></message>
    <message id="15101"><source>Change the drive's protocol by writing P2.97?</source><translation>Change the drive's protocol by writing P2.97?</translation></message>
    <message id="15102"><source>The drive's protocol has been changed.</source><translation>The drive's protocol has been changed.</translation></message>
    <message id="15103"><source>The drive's protocol could not be changed.</source><translation>The drive's protocol could not be changed.</translation></message>
    <message id="D323"><source>Connection Table</source><translation>Connection Table</translation></message>
    <message id="D323.1"><source>OK</source><translation>OK</translation></message>
    <message id="D323.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D323.2383"><source>&amp;Edit...</source><translation>&amp;Edit...</translation></message>
    <message id="D323.2388"><source>Enter or a double-click edits the entry</source><translation>Enter or a double-click edits the entry</translation></message>
    <message id="D323.2398"><source>&amp;Delete</source><translation>&amp;Delete</translation></message>
    <message id="D323.2593"><source>&amp;Refresh States</source><translation>&amp;Refresh States</translation></message>
    <message id="D325"><source>Connection Entry</source><translation>Connection Entry</translation></message>
    <message id="D325.1"><source>OK</source><translation>OK</translation></message>
    <message id="D325.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D325.2390"><source>&amp;Name:</source><translation>&amp;Name:</translation></message>
    <message id="D325.2391"><source>&amp;Station:</source><translation>&amp;Station:</translation></message>
    <message id="D325.2394"><source>1 to 255, or BRD for every drive</source><translation>1 to 255, or BRD for every drive</translation></message>
    <message id="D10111"><source>Communication Settings</source><translation>Communication Settings</translation></message>
    <message id="D10111.1"><source>OK</source><translation>OK</translation></message>
    <message id="D10111.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D10111.11002"><source>Choose a port, or type the path of a serial device such as /dev/ttyUSB0</source><translation>Choose a port, or type the path of a serial device such as /dev/ttyUSB0</translation></message>
    <message id="D10111.11012"><source>&amp;Port:</source><translation>&amp;Port:</translation></message>
    <message id="D10111.11013"><source>&amp;Baud rate:</source><translation>&amp;Baud rate:</translation></message>
    <message id="D10111.11014"><source>P&amp;arity:</source><translation>P&amp;arity:</translation></message>
    <message id="D10111.11004.0"><source>None</source><translation>None</translation></message>
    <message id="D10111.11004.1"><source>Even</source><translation>Even</translation></message>
    <message id="D10111.11004.2"><source>Odd</source><translation>Odd</translation></message>
    <message id="D10111.11015"><source>&amp;Stop bits:</source><translation>&amp;Stop bits:</translation></message>
    <message id="D10111.11016"><source>&amp;Response time-out:</source><translation>&amp;Response time-out:</translation></message>
    <message id="D10111.11017"><source>Pro&amp;tocol:</source><translation>Pro&amp;tocol:</translation></message>
    <message id="D10111.11011.0"><source>Standard</source><translation>Standard</translation></message>
    <message id="D10111.11011.1"><source>Extended</source><translation>Extended</translation></message>
    <message id="D10111.11018"><source>Connect ta&amp;rget:</source><translation>Connect ta&amp;rget:</translation></message>
    <message id="D10111.11922"><source>Check the &amp;connections periodically</source><translation>Check the &amp;connections periodically</translation></message>
    <message id="D10111.2763"><source>Connection &amp;Table...</source><translation>Connection &amp;Table...</translation></message>
    <message id="D10111.3005"><source>Protocol C&amp;hange...</source><translation>Protocol C&amp;hange...</translation></message>
    <message id="D522"><source>Protocol Change</source><translation>Protocol Change</translation></message>
    <message id="D522.1"><source>OK</source><translation>OK</translation></message>
    <message id="D522.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D522.11031"><source>&amp;Drive:</source><translation>&amp;Drive:</translation></message>
    <message id="D522.2993"><source>Change the protocol</source><translation>Change the protocol</translation></message>
    <message id="D522.2991"><source>By the drive's protocol change &amp;command</source><translation>By the drive's protocol change &amp;command</translation></message>
    <message id="D522.2990"><source>P2.97 := &amp;1 (standard)</source><translation>P2.97 := &amp;1 (standard)</translation></message>
    <message id="D522.2992"><source>P2.97 := &amp;2 (extended)</source><translation>P2.97 := &amp;2 (extended)</translation></message>
    <message id="D31777"><source>Software Reset</source><translation>Software Reset</translation></message>
    <message id="D31777.1"><source>OK</source><translation>OK</translation></message>
    <message id="D31777.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D31777.3168"><source>&amp;Drive:</source><translation>&amp;Drive:</translation></message>
    <message id="D31777.3169"><source>OK restarts the drive's software. The drive stops, switches the servo off and does not answer for a moment.</source><translation>OK restarts the drive's software. The drive stops, switches the servo off and does not answer for a moment.</translation></message>

    <!-- Parameter sets -->
    <message id="15487"><source>-</source><translation>-</translation></message>
    <message id="14816"><source>%1 to %2</source><translation>%1 to %2</translation></message>
    <message id="14817"><source>Write error %1: %2</source><translation>Write error %1: %2</translation></message>
    <message id="23041"><source>The value is limited by the value of another parameter.</source><translation>The value is limited by the value of another parameter.</translation></message>
    <message id="23042"><source>The ratio of this parameter to another parameter is out of bounds.</source><translation>The ratio of this parameter to another parameter is out of bounds.</translation></message>
    <message id="14963"><source>The drive does not answer. Check the connection and that the drive is switched on.</source><translation>The drive does not answer. Check the connection and that the drive is switched on.</translation></message>

    <!-- Close confirmation -->
    <message id="15421"><source>Untitled</source><translation>Untitled</translation></message>
    <message id="15422"><source>%1 has changes that are not kept yet.</source><translation>%1 has changes that are not kept yet.</translation></message>
    <message id="15425"><source>The changes have not been saved to a file.</source><translation>The changes have not been saved to a file.</translation></message>
    <message id="15426"><source>Some parameters have not been written to the drive.</source><translation>Some parameters have not been written to the drive.</translation></message>
    <message id="15427"><source>Close without saving? The changes will be lost.</source><translation>Close without saving? The changes will be lost.</translation></message>
    <message id="10840"><source>What should be done before closing?</source><translation>What should be done before closing?</translation></message>
    <message id="10842"><source>&amp;Write the data to the drive</source><translation>&amp;Write the data to the drive</translation></message>
    <message id="D10276.11901"><source>&amp;Save the data to a file</source><translation>&amp;Save the data to a file</translation></message>
    <message id="D10276.1"><source>OK</source><translation>OK</translation></message>
    <message id="D10276.7"><source>Close with&amp;out saving</source><translation>Close with&amp;out saving</translation></message>
    <message id="D10276.2"><source>Cancel</source><translation>Cancel</translation></message>

    <!-- Write, read, print and initialise options; find -->
    <message id="33033"><source>Writing all parameters also overwrites the parameters that were not changed. Allow it?</source><translation>Writing all parameters also overwrites the parameters that were not changed. Allow it?</translation></message>
    <message id="14956"><source>Drive</source><translation>Drive</translation></message>
    <message id="D330"><source>Write to the drive</source><translation>Write to the drive</translation></message>
    <message id="D330.2596"><source>Parameters to write</source><translation>Parameters to write</translation></message>
    <message id="D330.2597"><source>Parameters of the enabled option &amp;groups</source><translation>Parameters of the enabled option &amp;groups</translation></message>
    <message id="D330.2598"><source>&amp;Changed parameters</source><translation>&amp;Changed parameters</translation></message>
    <message id="D330.2599"><source>A&amp;ll parameters</source><translation>A&amp;ll parameters</translation></message>
    <message id="D330.2600"><source>Parameters that &amp;differ from their defaults</source><translation>Parameters that &amp;differ from their defaults</translation></message>
    <message id="D330.2630"><source>Allo&amp;w writing all parameters</source><translation>Allo&amp;w writing all parameters</translation></message>
    <message id="D330.2603"><source>&amp;Read the written values back and check them</source><translation>&amp;Read the written values back and check them</translation></message>
    <message id="D330.2629"><source>Also write the communication &amp;protocol (P2.97)</source><translation>Also write the communication &amp;protocol (P2.97)</translation></message>
    <message id="D363"><source>Read from the drive</source><translation>Read from the drive</translation></message>
    <message id="D363.2785"><source>Read the parameters from the %s.</source><translation>Read the parameters from the %s.</translation></message>
    <message id="D363.2629"><source>&amp;Take the values read as the drive's own (clear the change marks)</source><translation>&amp;Take the values read as the drive's own (clear the change marks)</translation></message>
    <message id="D322"><source>Print</source><translation>Print</translation></message>
    <message id="D322.2378"><source>Print &amp;only the parameters that differ from their defaults</source><translation>Print &amp;only the parameters that differ from their defaults</translation></message>
    <message id="D327"><source>Initialise the drive's parameters</source><translation>Initialise the drive's parameters</translation></message>
    <message id="D327.2628"><source>The drive's parameters are set to their defaults.</source><translation>The drive's parameters are set to their defaults.</translation></message>
    <message id="D327.2629"><source>&amp;Set the values of this parameter set to their defaults too</source><translation>&amp;Set the values of this parameter set to their defaults too</translation></message>
    <message id="D321"><source>Find</source><translation>Find</translation></message>
    <message id="D321.2375"><source>Fi&amp;nd what:</source><translation>Fi&amp;nd what:</translation></message>
    <message id="D30727"><source>Select Groups</source><translation>Select Groups</translation></message>
    <message id="D30727.2557"><source>&amp;All groups</source><translation>&amp;All groups</translation></message>
    <!-- New-set source dialogs -->
    <message id="D10167"><source>New from Source</source><translation>New from Source</translation></message>
    <message id="D10167.11069"><source>&amp;Model:</source><translation>&amp;Model:</translation></message>
    <message id="D10167.11070"><source>F&amp;ile</source><translation>F&amp;ile</translation></message>
    <message id="D10167.11071"><source>&amp;Drive:</source><translation>&amp;Drive:</translation></message>
    <message id="D10167.2560"><source>&amp;Options...</source><translation>&amp;Options...</translation></message>
    <message id="10838"><source>&amp;Drive of the connection:</source><translation>&amp;Drive of the connection:</translation></message>
    <message id="14186"><source>Choose a source.</source><translation>Choose a source.</translation></message>
    <message id="14194"><source>A parameter set for the drive's model could not be made.</source><translation>A parameter set for the drive's model could not be made.</translation></message>
    <message id="14199"><source>The drive of connection entry %d could not be prepared.</source><translation>The drive of connection entry %d could not be prepared.</translation></message>
    <!-- Parameter property list page -->
    <message id="D10241"><source>Properties</source><translation>Properties</translation></message>
    <message id="D10241.static1"><source>Set &amp;name:</source><translation>Set &amp;name:</translation></message>
    <message id="D10241.static2"><source>M&amp;odel:</source><translation>M&amp;odel:</translation></message>
    <message id="D10241.static3"><source>&amp;Information:</source><translation>&amp;Information:</translation></message>
    <message id="D10241.static4"><source>Model &amp;code:</source><translation>Model &amp;code:</translation></message>
    <message id="D10241.static5"><source>Model &amp;variant:</source><translation>Model &amp;variant:</translation></message>
    <message id="D10241.static6"><source>&amp;Memo:</source><translation>&amp;Memo:</translation></message>
    <message id="19049"><source>Changing the model variant changes the parameter set. Change it?</source><translation>Changing the model variant changes the parameter set. Change it?</translation></message>
    <message id="19052"><source>This model variant cannot be chosen for the parameter set.</source><translation>This model variant cannot be chosen for the parameter set.</translation></message>
    <!-- Parameter editor view and chart page -->
    <message id="D10242"><source>Parameters</source><translation>Parameters</translation></message>
    <message id="D10242.2594"><source>Re&amp;ad</source><translation>Re&amp;ad</translation></message>
    <message id="D10242.2595"><source>Writ&amp;e</source><translation>Writ&amp;e</translation></message>
    <message id="D10242.2596"><source>&amp;Initialize</source><translation>&amp;Initialize</translation></message>
    <message id="D10242.2605"><source>Select &amp;Groups</source><translation>Select &amp;Groups</translation></message>
    <message id="D10242.2819"><source>Fi&amp;nd</source><translation>Fi&amp;nd</translation></message>
    <message id="D10242.11009"><source>Com&amp;pare</source><translation>Com&amp;pare</translation></message>
    <message id="D10242.2353"><source>Inf&amp;ormation</source><translation>Inf&amp;ormation</translation></message>
    <!-- Parameter value entry -->
    <message id="D30724"><source>Parameter Value</source><translation>Parameter Value</translation></message>
    <message id="D30724.1"><source>OK</source><translation>OK</translation></message>
    <message id="D30724.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D30724.2986"><source>&amp;Read from Drive</source><translation>&amp;Read from Drive</translation></message>
    <message id="D30724.2987"><source>&amp;Write to Drive</source><translation>&amp;Write to Drive</translation></message>
    <message id="D30724.65535"><source>&amp;Value of</source><translation>&amp;Value of</translation></message>
    <message id="27500"><source>|^  |&lt;Parameter  |&lt;Name                                  |&gt;Value              |&gt;Compare          |&lt;Range / choices                         |&gt;Default       |^Takes effect |&gt;Minimum        |&gt;Maximum        |^Address  </source><translation>|^  |&lt;Parameter  |&lt;Name                                  |&gt;Value              |&gt;Compare          |&lt;Range / choices                         |&gt;Default       |^Takes effect |&gt;Minimum        |&gt;Maximum        |^Address  </translation></message>
    <message id="28000"><source>Parameters</source><translation>Parameters</translation></message>
    <message id="28001"><source>Groups</source><translation>Groups</translation></message>
    <message id="28017"><source>Restore Default</source><translation>Restore Default</translation></message>
    <message id="28019"><source>Remove from User List</source><translation>Remove from User List</translation></message>
    <message id="28043"><source>Add to User List</source><translation>Add to User List</translation></message>
    <message id="28044"><source>User List 2</source><translation>User List 2</translation></message>
    <message id="28045"><source>User List 3</source><translation>User List 3</translation></message>
    <message id="28046"><source>Changed from Default</source><translation>Changed from Default</translation></message>
    <message id="28053"><source>Access Level 1</source><translation>Access Level 1</translation></message>
    <message id="28054"><source>Access Level 2</source><translation>Access Level 2</translation></message>
    <message id="28064"><source>Compare Result</source><translation>Compare Result</translation></message>
    <message id="28065"><source>Search Result</source><translation>Search Result</translation></message>
    <message id="28070"><source>User List</source><translation>User List</translation></message>
    <message id="28073"><source>Modified</source><translation>Modified</translation></message>
    <message id="28077"><source>Marked</source><translation>Marked</translation></message>
    <!-- Parameter information window -->
    <message id="D10260"><source>Parameter Information</source><translation>Parameter Information</translation></message>
    <message id="14161"><source>The parameter information window could not be opened.</source><translation>The parameter information window could not be opened.</translation></message>
    <message id="14191"><source>Select a parameter row to show its information.</source><translation>Select a parameter row to show its information.</translation></message>
    <message id="14842"><source>Range:	%s</source><translation>Range:	%s</translation></message>
    <message id="14812"><source>Immediately</source><translation>Immediately</translation></message>
    <message id="14813"><source>After restart</source><translation>After restart</translation></message>
    <message id="14820"><source>Value</source><translation>Value</translation></message>
    <message id="14845"><source>Value in set</source><translation>Value in set</translation></message>
    <message id="32885"><source> -- </source><translation> -- </translation></message>
    <message id="15489"><source>Select a parameter row first.</source><translation>Select a parameter row first.</translation></message>
    <message id="15490"><source>Initialize all parameters of the drive to their factory defaults?</source><translation>Initialize all parameters of the drive to their factory defaults?</translation></message>
    <message id="15150"><source>The drive's parameters have been initialized.</source><translation>The drive's parameters have been initialized.</translation></message>
    <message id="19022"><source>Write the parameters of the enabled option groups to the drive?</source><translation>Write the parameters of the enabled option groups to the drive?</translation></message>
    <message id="19021"><source>Write all parameters to the drive?</source><translation>Write all parameters to the drive?</translation></message>
    <message id="19047"><source>Write the changed parameters to the drive?</source><translation>Write the changed parameters to the drive?</translation></message>
    <message id="19024"><source>Write the parameters that differ from their defaults to the drive?</source><translation>Write the parameters that differ from their defaults to the drive?</translation></message>
    <message id="19031"><source>Write the parameters whose values differ from the drive's?</source><translation>Write the parameters whose values differ from the drive's?</translation></message>
    <message id="19032"><source>Write the marked parameters to the drive?</source><translation>Write the marked parameters to the drive?</translation></message>
    <message id="43020"><source>Take the drive's model and ROM version into this parameter set?</source><translation>Take the drive's model and ROM version into this parameter set?</translation></message>
    <message id="43022"><source>The drive's model code could not be read, or it names a model that this parameter set's series does not know.</source><translation>The drive's model code could not be read, or it names a model that this parameter set's series does not know.</translation></message>
    <message id="43023"><source>The ROM version of this parameter set differs from the drive's. Continue?</source><translation>The ROM version of this parameter set differs from the drive's. Continue?</translation></message>
    <message id="43024"><source>The drive's model parameter P3.91 differs from this set's. Go on anyway?</source><translation>The drive's model parameter P3.91 differs from this set's. Go on anyway?</translation></message>
    <!-- CSV file dialog and value dialogs -->
    <message id="14701"><source>electronic gear ratio</source><translation>electronic gear ratio</translation></message>
    <message id="14702"><source>second electronic gear ratio</source><translation>second electronic gear ratio</translation></message>
    <message id="15380"><source>The value is not a number or lies outside the allowed range.</source><translation>The value is not a number or lies outside the allowed range.</translation></message>
    <message id="15434"><source>&amp;Value:</source><translation>&amp;Value:</translation></message>
    <message id="15435"><source>Enter a Value</source><translation>Enter a Value</translation></message>
    <message id="15442"><source>The file name is not valid. Give the whole path from the root folder, without * ? &quot; &lt; &gt; |.</source><translation>The file name is not valid. Give the whole path from the root folder, without * ? &quot; &lt; &gt; |.</translation></message>
    <message id="15460"><source>Unused</source><translation>Unused</translation></message>
    <message id="15461"><source>Analog</source><translation>Analog</translation></message>
    <message id="15462"><source>Digital</source><translation>Digital</translation></message>
    <message id="D483"><source>Sources</source><translation>Sources</translation></message>
    <message id="D483.static1"><source>Analog channels</source><translation>Analog channels</translation></message>
    <message id="D483.16099"><source>&amp;0</source><translation>&amp;0</translation></message>
    <message id="D483.16100"><source>&amp;1</source><translation>&amp;1</translation></message>
    <message id="D483.16101"><source>&amp;2</source><translation>&amp;2</translation></message>
    <message id="D483.16102"><source>&amp;3</source><translation>&amp;3</translation></message>
    <message id="D483.16103"><source>&amp;4</source><translation>&amp;4</translation></message>
    <message id="D483.static2"><source>Digital channels</source><translation>Digital channels</translation></message>
    <message id="D483.16135"><source>0</source><translation>0</translation></message>
    <message id="D483.16136"><source>1</source><translation>1</translation></message>
    <message id="D483.16137"><source>2</source><translation>2</translation></message>
    <message id="D483.16138"><source>3</source><translation>3</translation></message>
    <message id="D483.16139"><source>4</source><translation>4</translation></message>
    <message id="D483.16140"><source>5</source><translation>5</translation></message>
    <message id="D483.16141"><source>6</source><translation>6</translation></message>
    <message id="D483.16142"><source>7</source><translation>7</translation></message>
    <message id="D483.16143"><source>8</source><translation>8</translation></message>
    <message id="D483.11828"><source>Unused</source><translation>Unused</translation></message>
    <message id="D483.2823"><source>Block:</source><translation>Block:</translation></message>
    <message id="D483.2831"><source>Source:</source><translation>Source:</translation></message>
    <message id="D483.11829"><source>Unused</source><translation>Unused</translation></message>
    <message id="D483.11438"><source>Block:</source><translation>Block:</translation></message>
    <message id="D483.11474"><source>Source:</source><translation>Source:</translation></message>
    <message id="D483.11830"><source>Unused</source><translation>Unused</translation></message>
    <message id="D483.11439"><source>Block:</source><translation>Block:</translation></message>
    <message id="D483.11476"><source>Source:</source><translation>Source:</translation></message>
    <message id="D483.11831"><source>Unused</source><translation>Unused</translation></message>
    <message id="D483.11440"><source>Block:</source><translation>Block:</translation></message>
    <message id="D483.11478"><source>Source:</source><translation>Source:</translation></message>
    <message id="D483.11832"><source>Unused</source><translation>Unused</translation></message>
    <message id="D483.11441"><source>Block:</source><translation>Block:</translation></message>
    <message id="D483.11480"><source>Source:</source><translation>Source:</translation></message>
    <message id="D483.11833"><source>Unused</source><translation>Unused</translation></message>
    <message id="D483.11442"><source>Block:</source><translation>Block:</translation></message>
    <message id="D483.11482"><source>Source:</source><translation>Source:</translation></message>
    <message id="D483.11834"><source>Unused</source><translation>Unused</translation></message>
    <message id="D483.11443"><source>Block:</source><translation>Block:</translation></message>
    <message id="D483.11484"><source>Source:</source><translation>Source:</translation></message>
    <message id="D483.11835"><source>Unused</source><translation>Unused</translation></message>
    <message id="D483.11444"><source>Block:</source><translation>Block:</translation></message>
    <message id="D483.11486"><source>Source:</source><translation>Source:</translation></message>
    <message id="D10391"><source>Channel Composition</source><translation>Channel Composition</translation></message>
    <message id="D10391.16100"><source>&amp;4 analog</source><translation>&amp;4 analog</translation></message>
    <message id="D10391.11440"><source>No digital channel</source><translation>No digital channel</translation></message>
    <message id="D10391.16101"><source>&amp;3 analog</source><translation>&amp;3 analog</translation></message>
    <message id="D10391.11441"><source>Digital:</source><translation>Digital:</translation></message>
    <message id="D10391.16105"><source>0</source><translation>0</translation></message>
    <message id="D10391.16106"><source>1</source><translation>1</translation></message>
    <message id="D10391.16107"><source>2</source><translation>2</translation></message>
    <message id="D10391.16108"><source>3</source><translation>3</translation></message>
    <message id="D10391.16109"><source>4</source><translation>4</translation></message>
    <message id="D10391.16110"><source>5</source><translation>5</translation></message>
    <message id="D10391.16102"><source>&amp;2 analog</source><translation>&amp;2 analog</translation></message>
    <message id="D10391.11442"><source>Digital:</source><translation>Digital:</translation></message>
    <message id="D10391.16120"><source>0</source><translation>0</translation></message>
    <message id="D10391.16121"><source>1</source><translation>1</translation></message>
    <message id="D10391.16122"><source>2</source><translation>2</translation></message>
    <message id="D10391.16123"><source>3</source><translation>3</translation></message>
    <message id="D10391.16124"><source>4</source><translation>4</translation></message>
    <message id="D10391.16125"><source>5</source><translation>5</translation></message>
    <message id="D10391.16126"><source>6</source><translation>6</translation></message>
    <message id="D10391.16103"><source>&amp;1 analog</source><translation>&amp;1 analog</translation></message>
    <message id="D10391.11443"><source>Digital:</source><translation>Digital:</translation></message>
    <message id="D10391.16127"><source>0</source><translation>0</translation></message>
    <message id="D10391.16128"><source>1</source><translation>1</translation></message>
    <message id="D10391.16129"><source>2</source><translation>2</translation></message>
    <message id="D10391.16130"><source>3</source><translation>3</translation></message>
    <message id="D10391.16131"><source>4</source><translation>4</translation></message>
    <message id="D10391.16132"><source>5</source><translation>5</translation></message>
    <message id="D10391.16133"><source>6</source><translation>6</translation></message>
    <message id="D10391.16134"><source>7</source><translation>7</translation></message>
    <message id="D10391.16104"><source>&amp;0 analog</source><translation>&amp;0 analog</translation></message>
    <message id="D10391.11444"><source>Digital:</source><translation>Digital:</translation></message>
    <message id="D10391.16135"><source>0</source><translation>0</translation></message>
    <message id="D10391.16136"><source>1</source><translation>1</translation></message>
    <message id="D10391.16137"><source>2</source><translation>2</translation></message>
    <message id="D10391.16138"><source>3</source><translation>3</translation></message>
    <message id="D10391.16139"><source>4</source><translation>4</translation></message>
    <message id="D10391.16140"><source>5</source><translation>5</translation></message>
    <message id="D10391.16141"><source>6</source><translation>6</translation></message>
    <message id="D10391.16142"><source>7</source><translation>7</translation></message>
    <message id="D10391.16143"><source>8</source><translation>8</translation></message>
    <message id="D333"><source>Line Style</source><translation>Line Style</translation></message>
    <message id="D333.1"><source>OK</source><translation>OK</translation></message>
    <message id="D333.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D333.static1"><source>&amp;Colour:</source><translation>&amp;Colour:</translation></message>
    <message id="D333.static2"><source>&amp;Style:</source><translation>&amp;Style:</translation></message>
    <message id="D333.2639"><source>&amp;Width:</source><translation>&amp;Width:</translation></message>
    <message id="D333.11031.0"><source>Solid</source><translation>Solid</translation></message>
    <message id="D333.11031.1"><source>Dash</source><translation>Dash</translation></message>
    <message id="D333.11031.2"><source>Dot</source><translation>Dot</translation></message>
    <message id="D333.11031.3"><source>Dash-dot</source><translation>Dash-dot</translation></message>
    <message id="D333.11031.4"><source>Dash-dot-dot</source><translation>Dash-dot-dot</translation></message>
    <message id="D10424.static1"><source>Channel</source><translation>Channel</translation></message>
    <message id="D10424.2631"><source>CH&amp;1</source><translation>CH&amp;1</translation></message>
    <message id="D10424.2632"><source>CH&amp;2</source><translation>CH&amp;2</translation></message>
    <message id="D10424.2633"><source>CH&amp;3</source><translation>CH&amp;3</translation></message>
    <message id="D10424.2634"><source>CH&amp;4</source><translation>CH&amp;4</translation></message>
    <message id="D10424.2635"><source>CH&amp;5</source><translation>CH&amp;5</translation></message>
    <message id="D10424.2636"><source>CH&amp;6</source><translation>CH&amp;6</translation></message>
    <message id="D10424.2637"><source>CH&amp;7</source><translation>CH&amp;7</translation></message>
    <message id="D10424.2638"><source>CH&amp;8</source><translation>CH&amp;8</translation></message>
    <message id="D10424.static2"><source>Off&amp;set:</source><translation>Off&amp;set:</translation></message>
    <message id="D10424.static3"><source>G&amp;ain:</source><translation>G&amp;ain:</translation></message>
    <message id="D10424.static4"><source>&amp;Position:</source><translation>&amp;Position:</translation></message>
    <message id="D10424.static5"><source>Tim&amp;e span:</source><translation>Tim&amp;e span:</translation></message>
    <message id="D10424.3046"><source>Offset</source><translation>Offset</translation></message>
    <message id="D10424.2846"><source>Position</source><translation>Position</translation></message>
    <message id="D10424.11854"><source>Arrange</source><translation>Arrange</translation></message>
    <message id="D10424.2702"><source>&amp;Line style...</source><translation>&amp;Line style...</translation></message>
    <message id="D10424.2741"><source>&amp;Background...</source><translation>&amp;Background...</translation></message>
    <message id="14211"><source>Enter a value from %s to %s.</source><translation>Enter a value from %s to %s.</translation></message>
    <message id="D486"><source>Trigger</source><translation>Trigger</translation></message>
    <message id="D486.static1"><source>Analog trigger source</source><translation>Analog trigger source</translation></message>
    <message id="D486.2830"><source>&amp;No trigger</source><translation>&amp;No trigger</translation></message>
    <message id="D486.2833"><source>Ch&amp;1</source><translation>Ch&amp;1</translation></message>
    <message id="D486.2834"><source>Ch&amp;2</source><translation>Ch&amp;2</translation></message>
    <message id="D486.2835"><source>Ch&amp;3</source><translation>Ch&amp;3</translation></message>
    <message id="D486.2836"><source>Ch&amp;4</source><translation>Ch&amp;4</translation></message>
    <message id="D486.16067"><source>Analog trigger</source><translation>Analog trigger</translation></message>
    <message id="D486.2832"><source>No Trigger</source><translation>No Trigger</translation></message>
    <message id="D486.2842"><source>&amp;Rising edge</source><translation>&amp;Rising edge</translation></message>
    <message id="D486.2843"><source>&amp;Falling edge</source><translation>&amp;Falling edge</translation></message>
    <message id="D486.static2"><source>Le&amp;vel:</source><translation>Le&amp;vel:</translation></message>
    <message id="D486.static3"><source>&amp;Percent:</source><translation>&amp;Percent:</translation></message>
    <message id="D486.static4"><source>Range:</source><translation>Range:</translation></message>
    <message id="D486.2845"><source>Trigger level</source><translation>Trigger level</translation></message>
    <message id="D486.static5"><source>Digital trigger</source><translation>Digital trigger</translation></message>
    <message id="D486.11829"><source>No Trigger</source><translation>No Trigger</translation></message>
    <message id="D486.2837"><source>N&amp;one</source><translation>N&amp;one</translation></message>
    <message id="D486.2840"><source>Rising e&amp;dge</source><translation>Rising e&amp;dge</translation></message>
    <message id="D486.2841"><source>Falling ed&amp;ge</source><translation>Falling ed&amp;ge</translation></message>
    <message id="D486.2838"><source>Lo&amp;w level</source><translation>Lo&amp;w level</translation></message>
    <message id="D486.2839"><source>&amp;High level</source><translation>&amp;High level</translation></message>
    <message id="15463"><source>ON</source><translation>ON</translation></message>
    <message id="15464"><source>OFF</source><translation>OFF</translation></message>
    <message id="D10390"><source>Measurement</source><translation>Measurement</translation></message>
    <message id="D10390.static1"><source>Cursors</source><translation>Cursors</translation></message>
    <message id="D10390.2790"><source>Time cursor &amp;1</source><translation>Time cursor &amp;1</translation></message>
    <message id="D10390.2791"><source>Time cursor &amp;2</source><translation>Time cursor &amp;2</translation></message>
    <message id="D10390.2792"><source>&amp;Both time cursors</source><translation>&amp;Both time cursors</translation></message>
    <message id="D10390.2793"><source>&amp;Level cursor 1</source><translation>&amp;Level cursor 1</translation></message>
    <message id="D10390.2794"><source>L&amp;evel cursor 2</source><translation>L&amp;evel cursor 2</translation></message>
    <message id="D10390.2795"><source>Both level c&amp;ursors</source><translation>Both level c&amp;ursors</translation></message>
    <message id="D10390.static2"><source>Go to</source><translation>Go to</translation></message>
    <message id="D10390.2796"><source>Go to cursor 1</source><translation>Go to cursor 1</translation></message>
    <message id="D10390.2797"><source>Go to cursor 2</source><translation>Go to cursor 2</translation></message>
    <message id="D10390.2798"><source>Go to both</source><translation>Go to both</translation></message>
    <message id="D10390.static3"><source>Channel</source><translation>Channel</translation></message>
    <message id="D10390.static4"><source>Cursor 1</source><translation>Cursor 1</translation></message>
    <message id="D10390.static5"><source>Cursor 2</source><translation>Cursor 2</translation></message>
    <message id="D10390.static6"><source>Difference</source><translation>Difference</translation></message>
    <message id="D10390.static7"><source>Unit</source><translation>Unit</translation></message>
    <message id="D10390.static8"><source>Time [ms]</source><translation>Time [ms]</translation></message>
    <message id="D10373.11814"><source>0</source><translation>0</translation></message>
    <message id="D10373.2648"><source>0 ms - 0 ms</source><translation>0 ms - 0 ms</translation></message>
    <message id="D10373.13088"><source>Sta&amp;rt</source><translation>Sta&amp;rt</translation></message>
    <message id="D10373.13092"><source>Setti&amp;ngs...</source><translation>Setti&amp;ngs...</translation></message>
    <message id="D10373.2631"><source>Real-ti&amp;me</source><translation>Real-ti&amp;me</translation></message>
    <message id="D10373.2632"><source>Tri&amp;ggered</source><translation>Tri&amp;ggered</translation></message>
    <message id="D10373.3042"><source>Stati&amp;on:</source><translation>Stati&amp;on:</translation></message>
    <message id="D10373.11908"><source>Save...</source><translation>Save...</translation></message>
    <message id="D10373.2344"><source>Cop&amp;y</source><translation>Cop&amp;y</translation></message>
    <message id="D10373.2810"><source>F&amp;it</source><translation>F&amp;it</translation></message>
    <message id="D413"><source>CSV File</source><translation>CSV File</translation></message>
    <message id="D413.1"><source>OK</source><translation>OK</translation></message>
    <message id="D413.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D413.2664"><source>&amp;Browse...</source><translation>&amp;Browse...</translation></message>
    <message id="D413.2665"><source>CSV &amp;file:</source><translation>CSV &amp;file:</translation></message>
    <message id="D10223"><source>Set the %s</source><translation>Set the %s</translation></message>
    <message id="D10223.1"><source>OK</source><translation>OK</translation></message>
    <message id="D10223.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D10223.11010"><source>Enter the %s as a numerator and a denominator of 1 to 9999.</source><translation>Enter the %s as a numerator and a denominator of 1 to 9999.</translation></message>
    <message id="D10223.11908"><source>&amp;Numerator:</source><translation>&amp;Numerator:</translation></message>
    <message id="D10223.11909"><source>&amp;Denominator:</source><translation>&amp;Denominator:</translation></message>
    <message id="D10224"><source>Enter a Value</source><translation>Enter a Value</translation></message>
    <message id="D10224.1"><source>OK</source><translation>OK</translation></message>
    <message id="D10224.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D10224.11010"><source>&amp;Value:</source><translation>&amp;Value:</translation></message>
    <message id="15436"><source>The password is not correct. The access level was not changed.</source><translation>The password is not correct. The access level was not changed.</translation></message>
    <message id="15441"><source>The access level could not be stored in %1. It holds until the program ends.</source><translation>The access level could not be stored in %1. It holds until the program ends.</translation></message>
    <message id="18873"><source>Set the current parameter to its default value
Set to default</source><translation>Set the current parameter to its default value
Set to default</translation></message>
    <message id="32862"><source>Write the parameters of the enabled option groups to the drive
Write option groups</source><translation>Write the parameters of the enabled option groups to the drive
Write option groups</translation></message>
    <message id="32863"><source>Write all parameters to the drive
Write all</source><translation>Write all parameters to the drive
Write all</translation></message>
    <message id="32864"><source>Read the parameters from the drive
Read from drive</source><translation>Read the parameters from the drive
Read from drive</translation></message>
    <message id="32865"><source>Initialise the drive's parameters to their defaults
Initialise drive</source><translation>Initialise the drive's parameters to their defaults
Initialise drive</translation></message>
    <message id="32866"><source>Write the parameters that differ from their defaults to the drive
Write non-default</source><translation>Write the parameters that differ from their defaults to the drive
Write non-default</translation></message>
    <message id="32867"><source>Write the parameters whose values differ from the drive's
Write differing</source><translation>Write the parameters whose values differ from the drive's
Write differing</translation></message>
    <message id="32868"><source>Write the marked parameters to the drive
Write marked</source><translation>Write the marked parameters to the drive
Write marked</translation></message>
    <message id="32884"><source>Write the changed parameters to the drive
Write changed</source><translation>Write the changed parameters to the drive
Write changed</translation></message>
    <message id="32900"><source>Compare the parameters with a file or the drive
Compare</source><translation>Compare the parameters with a file or the drive
Compare</translation></message>
    <message id="32922"><source>Find a parameter
Find</source><translation>Find a parameter
Find</translation></message>
    <message id="32968"><source>Choose the parameter access level
Access level</source><translation>Choose the parameter access level
Access level</translation></message>
    <message id="D550"><source>Parameter Access Level</source><translation>Parameter Access Level</translation></message>
    <message id="D550.3037"><source>Access level</source><translation>Access level</translation></message>
    <message id="D550.3038"><source>Level &amp;0: standard parameters</source><translation>Level &amp;0: standard parameters</translation></message>
    <message id="D550.3039"><source>Level &amp;1: also the level-1 parameters</source><translation>Level &amp;1: also the level-1 parameters</translation></message>
    <message id="D550.3040"><source>Level &amp;2: all parameters</source><translation>Level &amp;2: all parameters</translation></message>
    <message id="D550.3041"><source>&amp;Apply</source><translation>&amp;Apply</translation></message>
    <message id="D550.3042"><source>Raising the level asks for its password.</source><translation>Raising the level asks for its password.</translation></message>
    <message id="D10277"><source>Password</source><translation>Password</translation></message>
    <message id="D10277.11903"><source>&amp;Password:</source><translation>&amp;Password:</translation></message>
    <message id="M10130.0"><source>Para&amp;meter</source><translation>Para&amp;meter</translation></message>
    <message id="M18873"><source>Set to &amp;Default</source><translation>Set to &amp;Default</translation></message>
    <message id="M32862"><source>Write &amp;Option Groups to Drive...</source><translation>Write &amp;Option Groups to Drive...</translation></message>
    <message id="M32863"><source>Write &amp;All to Drive...</source><translation>Write &amp;All to Drive...</translation></message>
    <message id="M32864"><source>&amp;Read from Drive...</source><translation>&amp;Read from Drive...</translation></message>
    <message id="M32865"><source>&amp;Initialise Drive Parameters...</source><translation>&amp;Initialise Drive Parameters...</translation></message>
    <message id="M32866"><source>Write &amp;Non-Default to Drive...</source><translation>Write &amp;Non-Default to Drive...</translation></message>
    <message id="M32867"><source>Write Values Differing from Dri&amp;ve...</source><translation>Write Values Differing from Dri&amp;ve...</translation></message>
    <message id="M32868"><source>Write &amp;Marked to Drive...</source><translation>Write &amp;Marked to Drive...</translation></message>
    <message id="M32884"><source>Write &amp;Changed to Drive...</source><translation>Write &amp;Changed to Drive...</translation></message>
    <message id="M32900"><source>Com&amp;pare...</source><translation>Com&amp;pare...</translation></message>
    <message id="M32922"><source>&amp;Find...</source><translation>&amp;Find...</translation></message>
    <message id="M32968"><source>Access &amp;Level...</source><translation>Access &amp;Level...</translation></message>
    <message id="14103"><source>There is not enough memory to prepare the printout of the compare.</source><translation>There is not enough memory to prepare the printout of the compare.</translation></message>
    <message id="14188"><source>The file is not a parameter file (*.FPD).</source><translation>The file is not a parameter file (*.FPD).</translation></message>
    <message id="14189"><source>The file does not exist.</source><translation>The file does not exist.</translation></message>
    <message id="14208"><source>(unnamed set)</source><translation>(unnamed set)</translation></message>
    <message id="14819"><source>Parameter</source><translation>Parameter</translation></message>
    <message id="15383"><source>Compare Parameters</source><translation>Compare Parameters</translation></message>
    <message id="15384"><source>Comparing the parameters...</source><translation>Comparing the parameters...</translation></message>
    <message id="15387"><source>The parameter file could not be read.</source><translation>The parameter file could not be read.</translation></message>
    <message id="15388"><source>The parameters could not be read from the drive.</source><translation>The parameters could not be read from the drive.</translation></message>
    <message id="15390"><source>%s  &lt;-&gt;  %s</source><translation>%s  &lt;-&gt;  %s</translation></message>
    <message id="15391"><source>This set</source><translation>This set</translation></message>
    <message id="15392"><source>Other set</source><translation>Other set</translation></message>
    <message id="15394"><source>The compare window could not be opened.</source><translation>The compare window could not be opened.</translation></message>
    <message id="15469"><source>%d parameters differ.</source><translation>%d parameters differ.</translation></message>
    <message id="15475"><source>%s	%s	%s</source><translation>%s	%s	%s</translation></message>
    <message id="19101"><source>There is not enough memory for the set to compare with.</source><translation>There is not enough memory for the set to compare with.</translation></message>
    <message id="43336"><source>The file holds parameters of another model. Compare the parameters of the same code anyway?</source><translation>The file holds parameters of another model. Compare the parameters of the same code anyway?</translation></message>
    <message id="D474"><source>Compare Parameters</source><translation>Compare Parameters</translation></message>
    <message id="D474.2630"><source>Compare with</source><translation>Compare with</translation></message>
    <message id="D474.2631"><source>the &amp;drive of the selected connection</source><translation>the &amp;drive of the selected connection</translation></message>
    <message id="D474.2632"><source>a parameter &amp;file</source><translation>a parameter &amp;file</translation></message>
    <message id="D474.2821"><source>&amp;Path:</source><translation>&amp;Path:</translation></message>
    <message id="D474.2377"><source>&amp;Browse...</source><translation>&amp;Browse...</translation></message>
    <message id="D10153"><source>Compare Result</source><translation>Compare Result</translation></message>
    <message id="D10153.10004"><source>Compare &amp;again</source><translation>Compare &amp;again</translation></message>
    <message id="19004"><source>Parameter File</source><translation>Parameter File</translation></message>
    <message id="19005"><source>Drive</source><translation>Drive</translation></message>
    <message id="19010"><source>Connected Drive</source><translation>Connected Drive</translation></message>
    <message id="19011"><source>Compare the parameters with a parameter file:</source><translation>Compare the parameters with a parameter file:</translation></message>
    <message id="19012"><source>Compare the parameters with the connected drive.</source><translation>Compare the parameters with the connected drive.</translation></message>
    <message id="19013"><source>Compare the parameters with the drive of the selected connection.</source><translation>Compare the parameters with the drive of the selected connection.</translation></message>
    <message id="D10151.11011"><source>&amp;Compare</source><translation>&amp;Compare</translation></message>
    <message id="D10147.11452"><source>&amp;File:</source><translation>&amp;File:</translation></message>
    <message id="D10147.2377"><source>&amp;Browse...</source><translation>&amp;Browse...</translation></message>
    <message id="D10147.11011"><source>&amp;Compare</source><translation>&amp;Compare</translation></message>
    <!-- Parameter list printing -->
    <message id="14400"><source>Noto Sans Mono CJK SC</source><translation>Noto Sans Mono CJK SC</translation></message>
    <message id="15465"><source>Parameter list: %s</source><translation>Parameter list: %s</translation></message>
    <message id="15466"><source>Printed with %s</source><translation>Printed with %s</translation></message>
    <message id="15468"><source>Quillmark parameter editor</source><translation>Quillmark parameter editor</translation></message>
    <message id="15494"><source>Set: %s</source><translation>Set: %s</translation></message>
    <message id="15495"><source>Set: %s / Compared with: %s</source><translation>Set: %s / Compared with: %s</translation></message>
    <!-- Trial run and multi-drive monitor -->
    <message id="15000"><source>Servo off</source><translation>Servo off</translation></message>
    <message id="15001"><source>Servo on</source><translation>Servo on</translation></message>
    <message id="15002"><source>Alarm</source><translation>Alarm</translation></message>
    <message id="15003"><source>Position control</source><translation>Position control</translation></message>
    <message id="15004"><source>Speed control</source><translation>Speed control</translation></message>
    <message id="15005"><source>Torque control</source><translation>Torque control</translation></message>
    <message id="15006"><source>Position / speed control</source><translation>Position / speed control</translation></message>
    <message id="15007"><source>Position / torque control</source><translation>Position / torque control</translation></message>
    <message id="15008"><source>Speed / torque control</source><translation>Speed / torque control</translation></message>
    <message id="15009"><source>Internal speed control</source><translation>Internal speed control</translation></message>
    <message id="15010"><source>Jog</source><translation>Jog</translation></message>
    <message id="15011"><source>Positioning</source><translation>Positioning</translation></message>
    <message id="15012"><source>Homing</source><translation>Homing</translation></message>
    <message id="15013"><source>Trial run</source><translation>Trial run</translation></message>
    <message id="15014"><source>Easy tuning</source><translation>Easy tuning</translation></message>
    <message id="15015"><source>Other mode</source><translation>Other mode</translation></message>
    <message id="15200"><source>Jog</source><translation>Jog</translation></message>
    <message id="15201"><source>Positioning</source><translation>Positioning</translation></message>
    <message id="15202"><source>Homing</source><translation>Homing</translation></message>
    <message id="15203"><source>Easy Tuning</source><translation>Easy Tuning</translation></message>
    <message id="15204"><source>Other Functions</source><translation>Other Functions</translation></message>
    <message id="15240"><source>Mode 0: the drive estimates the load inertia with a short back-and-forth motion and ends by itself.</source><translation>Mode 0: the drive estimates the load inertia with a short back-and-forth motion and ends by itself.</translation></message>
    <message id="15241"><source>Mode 1: the drive tunes its gains over the travel set in the parameters and ends by itself, reporting how the run ended.</source><translation>Mode 1: the drive tunes its gains over the travel set in the parameters and ends by itself, reporting how the run ended.</translation></message>
    <message id="15242"><source>Mode 2: the drive keeps tuning while it runs back and forth, until Stop Tuning is pressed.</source><translation>Mode 2: the drive keeps tuning while it runs back and forth, until Stop Tuning is pressed.</translation></message>
    <message id="15300"><source>Position control</source><translation>Position control</translation></message>
    <message id="15301"><source>Speed control</source><translation>Speed control</translation></message>
    <message id="15302"><source>Torque control</source><translation>Torque control</translation></message>
    <message id="15303"><source>Position / speed control</source><translation>Position / speed control</translation></message>
    <message id="15304"><source>Position / torque control</source><translation>Position / torque control</translation></message>
    <message id="15305"><source>Speed / torque control</source><translation>Speed / torque control</translation></message>
    <message id="15306"><source>Internal speed control</source><translation>Internal speed control</translation></message>
    <message id="15307"><source>Jog</source><translation>Jog</translation></message>
    <message id="15308"><source>Positioning</source><translation>Positioning</translation></message>
    <message id="15309"><source>Homing</source><translation>Homing</translation></message>
    <message id="15310"><source>Trial run</source><translation>Trial run</translation></message>
    <message id="15311"><source>Easy tuning</source><translation>Easy tuning</translation></message>
    <message id="65010"><source>The servo could not be switched on. The drive has been told to switch it off again.</source><translation>The servo could not be switched on. The drive has been told to switch it off again.</translation></message>
    <message id="65011"><source>The servo could not be switched off. Try again.</source><translation>The servo could not be switched off. Try again.</translation></message>
    <message id="65012"><source>The jog speed could not be written to the drive.</source><translation>The jog speed could not be written to the drive.</translation></message>
    <message id="65013"><source>The jog speed has been written to the drive.</source><translation>The jog speed has been written to the drive.</translation></message>
    <message id="65015"><source>The point could not be selected in the drive.</source><translation>The point could not be selected in the drive.</translation></message>
    <message id="65016"><source>The point has been selected in the drive.</source><translation>The point has been selected in the drive.</translation></message>
    <message id="65017"><source>The positioning run could not be started.</source><translation>The positioning run could not be started.</translation></message>
    <message id="65018"><source>Homing could not be started.</source><translation>Homing could not be started.</translation></message>
    <message id="65019"><source>Homing could not be stopped. Try again.</source><translation>Homing could not be stopped. Try again.</translation></message>
    <message id="65020"><source>The origin could not be set.</source><translation>The origin could not be set.</translation></message>
    <message id="65021"><source>The present position is now the origin.</source><translation>The present position is now the origin.</translation></message>
    <message id="65022"><source>The return to the origin could not be started.</source><translation>The return to the origin could not be started.</translation></message>
    <message id="65023"><source>The drive is returning to the origin.</source><translation>The drive is returning to the origin.</translation></message>
    <message id="65024"><source>Easy tuning has finished.</source><translation>Easy tuning has finished.</translation></message>
    <message id="65025"><source>Easy tuning ended: the travel limit was reached before the tuning was done.</source><translation>Easy tuning ended: the travel limit was reached before the tuning was done.</translation></message>
    <message id="65026"><source>Easy tuning ended: the load could not be estimated.</source><translation>Easy tuning ended: the load could not be estimated.</translation></message>
    <message id="65027"><source>Easy tuning was broken off.</source><translation>Easy tuning was broken off.</translation></message>
    <message id="65028"><source>Easy tuning could not be started. Switch the servo on and try again.</source><translation>Easy tuning could not be started. Switch the servo on and try again.</translation></message>
    <message id="65029"><source>Easy tuning could not be stopped. Try again.</source><translation>Easy tuning could not be stopped. Try again.</translation></message>
    <message id="65030"><source>The tuning parameters could not be written to the drive.</source><translation>The tuning parameters could not be written to the drive.</translation></message>
    <message id="65031"><source>The tuning parameters have been written to the drive.</source><translation>The tuning parameters have been written to the drive.</translation></message>
    <message id="65032"><source>The alarm could not be reset.</source><translation>The alarm could not be reset.</translation></message>
    <message id="65033"><source>The alarm has been reset.</source><translation>The alarm has been reset.</translation></message>
    <message id="65034"><source>P1.15 could not be written to the drive.</source><translation>P1.15 could not be written to the drive.</translation></message>
    <message id="65035"><source>P1.15 has been written to the drive.</source><translation>P1.15 has been written to the drive.</translation></message>
    <message id="65036"><source>The function could not be executed.</source><translation>The function could not be executed.</translation></message>
    <message id="65037"><source>The function has been executed.</source><translation>The function has been executed.</translation></message>
    <message id="65038"><source>The servo is still on, and closing the trial run does not switch it off. Close the trial run anyway?</source><translation>The servo is still on, and closing the trial run does not switch it off. Close the trial run anyway?</translation></message>
    <message id="D524"><source>Trial Run</source><translation>Trial Run</translation></message>
    <message id="D524.static1"><source>D&amp;rive:</source><translation>D&amp;rive:</translation></message>
    <message id="D524.static2"><source>Communication:</source><translation>Communication:</translation></message>
    <message id="D524.static3"><source>Servo state:</source><translation>Servo state:</translation></message>
    <message id="D524.static4"><source>Control mode:</source><translation>Control mode:</translation></message>
    <message id="D524.static5"><source>Alarm:</source><translation>Alarm:</translation></message>
    <message id="D524.static6"><source>Monitor</source><translation>Monitor</translation></message>
    <message id="D524.3035"><source>Servo ON</source><translation>Servo ON</translation></message>
    <message id="D524.3036"><source>Servo OFF</source><translation>Servo OFF</translation></message>
    <message id="D524.2997"><source>&amp;Close</source><translation>&amp;Close</translation></message>
    <message id="D532.static1"><source>Jog speed</source><translation>Jog speed</translation></message>
    <message id="D532.static2"><source>&amp;Speed:</source><translation>&amp;Speed:</translation></message>
    <message id="D532.static3"><source>r/min</source><translation>r/min</translation></message>
    <message id="D532.3005"><source>&amp;Write</source><translation>&amp;Write</translation></message>
    <message id="D532.static4"><source>Jog</source><translation>Jog</translation></message>
    <message id="D532.3003"><source>Reverse</source><translation>Reverse</translation></message>
    <message id="D532.3018"><source>Forward</source><translation>Forward</translation></message>
    <message id="D532.static5"><source>Hold Forward or Reverse to jog the motor at the jog speed. The drive stops the motor shortly after the button is released. Negative speeds turn the directions round.</source><translation>Hold Forward or Reverse to jog the motor at the jog speed. The drive stops the motor shortly after the button is released. Negative speeds turn the directions round.</translation></message>
    <message id="D535.static1"><source>Run a point</source><translation>Run a point</translation></message>
    <message id="D535.static2"><source>&amp;Point:</source><translation>&amp;Point:</translation></message>
    <message id="D535.3020"><source>Start</source><translation>Start</translation></message>
    <message id="D535.3004"><source>Stop</source><translation>Stop</translation></message>
    <message id="D535.3005"><source>Select Point</source><translation>Select Point</translation></message>
    <message id="D535.static3"><source>&amp;Dwell time:</source><translation>&amp;Dwell time:</translation></message>
    <message id="D535.static4"><source>s</source><translation>s</translation></message>
    <message id="D535.3097"><source>Auto Start</source><translation>Auto Start</translation></message>
    <message id="D535.static5"><source>Positioning status</source><translation>Positioning status</translation></message>
    <message id="D535.static6"><source>Point:</source><translation>Point:</translation></message>
    <message id="D535.static7"><source>Mode:</source><translation>Mode:</translation></message>
    <message id="D535.static8"><source>Position:</source><translation>Position:</translation></message>
    <message id="D538.static1"><source>Homing</source><translation>Homing</translation></message>
    <message id="D538.3015"><source>Start Homing</source><translation>Start Homing</translation></message>
    <message id="D538.3016"><source>Stop</source><translation>Stop</translation></message>
    <message id="D538.static2"><source>Origin</source><translation>Origin</translation></message>
    <message id="D538.3017"><source>Set Origin</source><translation>Set Origin</translation></message>
    <message id="D538.3006"><source>Return to Origin</source><translation>Return to Origin</translation></message>
    <message id="D30730.static1"><source>Tuning mode</source><translation>Tuning mode</translation></message>
    <message id="D30730.2631"><source>Mode &amp;0</source><translation>Mode &amp;0</translation></message>
    <message id="D30730.2632"><source>Mode &amp;1</source><translation>Mode &amp;1</translation></message>
    <message id="D30730.2633"><source>Mode &amp;2</source><translation>Mode &amp;2</translation></message>
    <message id="D30730.3022"><source>Start Tuning</source><translation>Start Tuning</translation></message>
    <message id="D30730.3023"><source>Stop Tuning</source><translation>Stop Tuning</translation></message>
    <message id="D30730.3005"><source>&amp;Parameters...</source><translation>&amp;Parameters...</translation></message>
    <message id="D30730.static3"><source>Tuning values</source><translation>Tuning values</translation></message>
    <message id="D30730.static4"><source>Rigidity:</source><translation>Rigidity:</translation></message>
    <message id="D30730.static5"><source>Inertia ratio:</source><translation>Inertia ratio:</translation></message>
    <message id="D30730.static6"><source>Position loop gain:</source><translation>Position loop gain:</translation></message>
    <message id="D30730.static7"><source>Peak speed (r/min):</source><translation>Peak speed (r/min):</translation></message>
    <message id="D30730.static8"><source>Elapsed time (s):</source><translation>Elapsed time (s):</translation></message>
    <message id="D30729.static1"><source>Drive functions</source><translation>Drive functions</translation></message>
    <message id="D30729.3018"><source>Alarm Reset</source><translation>Alarm Reset</translation></message>
    <message id="D30729.3024"><source>Execute Function</source><translation>Execute Function</translation></message>
    <message id="D30729.static2"><source>P1.15</source><translation>P1.15</translation></message>
    <message id="D30729.static3"><source>&amp;Value (1 to 40):</source><translation>&amp;Value (1 to 40):</translation></message>
    <message id="D30729.3019"><source>Write</source><translation>Write</translation></message>
    <message id="D30729.static4"><source>Estimates</source><translation>Estimates</translation></message>
    <message id="D30729.static5"><source>Load inertia:</source><translation>Load inertia:</translation></message>
    <message id="D30729.static6"><source>Resonance:</source><translation>Resonance:</translation></message>
    <message id="D542"><source>Easy Tuning Parameters</source><translation>Easy Tuning Parameters</translation></message>
    <message id="D542.static1"><source>P1.20 &amp;Travel distance (rev):</source><translation>P1.20 &amp;Travel distance (rev):</translation></message>
    <message id="D542.static2"><source>P1.21 &amp;Speed (r/min):</source><translation>P1.21 &amp;Speed (r/min):</translation></message>
    <message id="D542.static3"><source>P1.22 &amp;Acceleration time (s):</source><translation>P1.22 &amp;Acceleration time (s):</translation></message>
    <message id="D542.static4"><source>P1.23 &amp;Direction:</source><translation>P1.23 &amp;Direction:</translation></message>
    <message id="D542.11030.0"><source>Forward and reverse</source><translation>Forward and reverse</translation></message>
    <message id="D542.11030.1"><source>Forward only</source><translation>Forward only</translation></message>
    <message id="D542.11030.2"><source>Reverse only</source><translation>Reverse only</translation></message>
    <message id="D542.static5"><source>P1.37 Dwell time &amp;forward (ms):</source><translation>P1.37 Dwell time &amp;forward (ms):</translation></message>
    <message id="D542.static6"><source>P1.38 Dwell time &amp;reverse (ms):</source><translation>P1.38 Dwell time &amp;reverse (ms):</translation></message>
    <message id="D542.3034"><source>&amp;Write to Drive</source><translation>&amp;Write to Drive</translation></message>
    <message id="D542.1"><source>OK</source><translation>OK</translation></message>
    <message id="D542.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D12100"><source>Multi-Drive Monitor</source><translation>Multi-Drive Monitor</translation></message>
    <message id="D12100.3005"><source>S&amp;how all connections</source><translation>S&amp;how all connections</translation></message>
    <message id="D12100.2415"><source>&amp;Items...</source><translation>&amp;Items...</translation></message>
    <message id="D12100.11035"><source>&amp;Close</source><translation>&amp;Close</translation></message>
    <message id="D30725"><source>Monitor Items</source><translation>Monitor Items</translation></message>
    <message id="D30725.static1"><source>&amp;Items to show:</source><translation>&amp;Items to show:</translation></message>
    <message id="D30725.1"><source>OK</source><translation>OK</translation></message>
    <message id="D30725.2"><source>Cancel</source><translation>Cancel</translation></message>
    <!-- Drive monitor: the sheet, its six pages and their messages -->
    <message id="12292"><source>Drive Monitor</source><translation>Drive Monitor</translation></message>
    <message id="12304"><source>&amp;Close</source><translation>&amp;Close</translation></message>
    <message id="13455"><source>Reset the drive's current alarm?</source><translation>Reset the drive's current alarm?</translation></message>
    <message id="13456"><source>Clear the drive's alarm history? The recorded alarms are deleted from the drive.</source><translation>Clear the drive's alarm history? The recorded alarms are deleted from the drive.</translation></message>
    <message id="13470"><source>No.</source><translation>No.</translation></message>
    <message id="13471"><source>Alarm</source><translation>Alarm</translation></message>
    <message id="13472"><source>Details</source><translation>Details</translation></message>
    <message id="13473"><source>Hours</source><translation>Hours</translation></message>
    <message id="13474"><source>Time</source><translation>Time</translation></message>
    <message id="15016"><source>Stop at the point</source><translation>Stop at the point</translation></message>
    <message id="15017"><source>Continue with the next point</source><translation>Continue with the next point</translation></message>
    <message id="15018"><source>Pass on to the next point</source><translation>Pass on to the next point</translation></message>
    <message id="15019"><source>Not set</source><translation>Not set</translation></message>
    <message id="15022"><source>Not set</source><translation>Not set</translation></message>
    <message id="15023"><source>Set (1)</source><translation>Set (1)</translation></message>
    <message id="15024"><source>Set (2)</source><translation>Set (2)</translation></message>
    <message id="15050"><source>Start the drive's vibration damping learning?</source><translation>Start the drive's vibration damping learning?</translation></message>
    <message id="15051"><source>Stop the drive's vibration damping learning?</source><translation>Stop the drive's vibration damping learning?</translation></message>
    <message id="15052"><source>The damping learning setting (P1.77) could not be written to the drive.</source><translation>The damping learning setting (P1.77) could not be written to the drive.</translation></message>
    <message id="15070"><source>Absolute</source><translation>Absolute</translation></message>
    <message id="15071"><source>Incremental</source><translation>Incremental</translation></message>
    <message id="19402"><source>The alarm could not be reset. Remove its cause and try again.</source><translation>The alarm could not be reset. Remove its cause and try again.</translation></message>
    <message id="10819"><source>No.,Alarm,Details,Hours,Time,Drive state,Control mode,Speed 1 [r/min],Speed 2 [r/min],Speed 3 [r/min],Torque 1 [%],Torque 2 [%],Torque 3 [%],Voltage [V],Value 8,Count&#13;
</source><translation>No.,Alarm,Details,Hours,Time,Drive state,Control mode,Speed 1 [r/min],Speed 2 [r/min],Speed 3 [r/min],Torque 1 [%],Torque 2 [%],Torque 3 [%],Voltage [V],Value 8,Count&#13;
</translation></message>
    <message id="31053"><source>The object could not be read from the drive. Check the index and subindex.</source><translation>The object could not be read from the drive. Check the index and subindex.</translation></message>
    <message id="31054"><source>The object could not be written to the drive. Check the index, subindex and value.</source><translation>The object could not be written to the drive. Check the index, subindex and value.</translation></message>
    <message id="31055"><source>The object was written to the drive.</source><translation>The object was written to the drive.</translation></message>
    <message id="D30728"><source>Position Table</source><translation>Position Table</translation></message>
    <message id="D12288"><source>I/O Terminals</source><translation>I/O Terminals</translation></message>
    <message id="D12288.static1"><source>Inputs (EI)</source><translation>Inputs (EI)</translation></message>
    <message id="D12288.static2"><source>Terminal</source><translation>Terminal</translation></message>
    <message id="D12288.static3"><source>State</source><translation>State</translation></message>
    <message id="D12288.static4"><source>Function</source><translation>Function</translation></message>
    <message id="D12288.static5"><source>Contact</source><translation>Contact</translation></message>
    <message id="D12288.static14"><source>Outputs (EO)</source><translation>Outputs (EO)</translation></message>
    <message id="D12288.static15"><source>Terminal</source><translation>Terminal</translation></message>
    <message id="D12288.static16"><source>State</source><translation>State</translation></message>
    <message id="D12288.static17"><source>Function</source><translation>Function</translation></message>
    <message id="D12288.static18"><source>Contact</source><translation>Contact</translation></message>
    <message id="D30732"><source>I/O Terminals (16/16)</source><translation>I/O Terminals (16/16)</translation></message>
    <message id="D30732.static1"><source>Inputs (EI)</source><translation>Inputs (EI)</translation></message>
    <message id="D30732.static2"><source>Terminal</source><translation>Terminal</translation></message>
    <message id="D30732.static3"><source>State</source><translation>State</translation></message>
    <message id="D30732.static4"><source>Function</source><translation>Function</translation></message>
    <message id="D30732.static21"><source>Outputs (EO)</source><translation>Outputs (EO)</translation></message>
    <message id="D30732.static22"><source>Terminal</source><translation>Terminal</translation></message>
    <message id="D30732.static23"><source>State</source><translation>State</translation></message>
    <message id="D30732.static24"><source>Function</source><translation>Function</translation></message>
    <message id="D511"><source>Drive Status</source><translation>Drive Status</translation></message>
    <message id="D511.static1"><source>State</source><translation>State</translation></message>
    <message id="D511.static2"><source>Drive state:</source><translation>Drive state:</translation></message>
    <message id="D511.static3"><source>Control mode:</source><translation>Control mode:</translation></message>
    <message id="D511.static4"><source>Alarm:</source><translation>Alarm:</translation></message>
    <message id="D511.static5"><source>Monitor</source><translation>Monitor</translation></message>
    <message id="D511.static6"><source>Motor speed [r/min]:</source><translation>Motor speed [r/min]:</translation></message>
    <message id="D511.static7"><source>Speed command [r/min]:</source><translation>Speed command [r/min]:</translation></message>
    <message id="D511.static8"><source>Torque command [%]:</source><translation>Torque command [%]:</translation></message>
    <message id="D511.static9"><source>Torque [%]:</source><translation>Torque [%]:</translation></message>
    <message id="D511.static10"><source>Peak torque [%]:</source><translation>Peak torque [%]:</translation></message>
    <message id="D511.static11"><source>Effective torque [%]:</source><translation>Effective torque [%]:</translation></message>
    <message id="D511.static12"><source>Feedback position:</source><translation>Feedback position:</translation></message>
    <message id="D511.static13"><source>Command position:</source><translation>Command position:</translation></message>
    <message id="D511.static14"><source>Position deviation:</source><translation>Position deviation:</translation></message>
    <message id="D511.static15"><source>Inertia ratio [%]:</source><translation>Inertia ratio [%]:</translation></message>
    <message id="D511.static16"><source>Position in a turn:</source><translation>Position in a turn:</translation></message>
    <message id="D511.static17"><source>Encoder count:</source><translation>Encoder count:</translation></message>
    <message id="D511.static18"><source>Pulse frequency [kHz]:</source><translation>Pulse frequency [kHz]:</translation></message>
    <message id="D511.static19"><source>Heat sink [°C]:</source><translation>Heat sink [°C]:</translation></message>
    <message id="D511.static20"><source>DC bus voltage [V]:</source><translation>DC bus voltage [V]:</translation></message>
    <message id="D511.static21"><source>Mains voltage [V]:</source><translation>Mains voltage [V]:</translation></message>
    <message id="D511.static22"><source>Load ratio [%]:</source><translation>Load ratio [%]:</translation></message>
    <message id="D511.static23"><source>Output power [kW]:</source><translation>Output power [kW]:</translation></message>
    <message id="D511.static24"><source>Resonance estimate:</source><translation>Resonance estimate:</translation></message>
    <message id="D511.static25"><source>Operating hours [h]:</source><translation>Operating hours [h]:</translation></message>
    <message id="D511.static26"><source>Power-on count:</source><translation>Power-on count:</translation></message>
    <message id="D511.static27"><source>Internal temp. [°C]:</source><translation>Internal temp. [°C]:</translation></message>
    <message id="D511.static28"><source>Analog input:</source><translation>Analog input:</translation></message>
    <message id="D511.static29"><source>Alarms recorded:</source><translation>Alarms recorded:</translation></message>
    <message id="D511.static30"><source>Positioning</source><translation>Positioning</translation></message>
    <message id="D511.static31"><source>Point:</source><translation>Point:</translation></message>
    <message id="D511.static32"><source>Coordinates:</source><translation>Coordinates:</translation></message>
    <message id="D511.static33"><source>Mode 1:</source><translation>Mode 1:</translation></message>
    <message id="D511.static34"><source>Mode 2:</source><translation>Mode 2:</translation></message>
    <message id="D511.static35"><source>Position:</source><translation>Position:</translation></message>
    <message id="D511.static36"><source>Speed:</source><translation>Speed:</translation></message>
    <message id="D511.static37"><source>Value 5:</source><translation>Value 5:</translation></message>
    <message id="D511.static38"><source>Value 6:</source><translation>Value 6:</translation></message>
    <message id="D511.static39"><source>Value 7:</source><translation>Value 7:</translation></message>
    <message id="D511.static40"><source>Code:</source><translation>Code:</translation></message>
    <message id="D511.static41"><source>Parameter P1.24</source><translation>Parameter P1.24</translation></message>
    <message id="D511.3005"><source>&amp;Write</source><translation>&amp;Write</translation></message>
    <message id="D12290"><source>Alarm</source><translation>Alarm</translation></message>
    <message id="D12290.static1"><source>Current alarm</source><translation>Current alarm</translation></message>
    <message id="D12290.static2"><source>Record details</source><translation>Record details</translation></message>
    <message id="D12290.static3"><source>Record No.:</source><translation>Record No.:</translation></message>
    <message id="D12290.static4"><source>Drive state:</source><translation>Drive state:</translation></message>
    <message id="D12290.static5"><source>Control mode:</source><translation>Control mode:</translation></message>
    <message id="D12290.static6"><source>Speed 1 [r/min]:</source><translation>Speed 1 [r/min]:</translation></message>
    <message id="D12290.static7"><source>Speed 2 [r/min]:</source><translation>Speed 2 [r/min]:</translation></message>
    <message id="D12290.static8"><source>Speed 3 [r/min]:</source><translation>Speed 3 [r/min]:</translation></message>
    <message id="D12290.static9"><source>Torque 1 [%]:</source><translation>Torque 1 [%]:</translation></message>
    <message id="D12290.static10"><source>Torque 2 [%]:</source><translation>Torque 2 [%]:</translation></message>
    <message id="D12290.static11"><source>Torque 3 [%]:</source><translation>Torque 3 [%]:</translation></message>
    <message id="D12290.static12"><source>Voltage [V]:</source><translation>Voltage [V]:</translation></message>
    <message id="D12290.static13"><source>Value 8:</source><translation>Value 8:</translation></message>
    <message id="D12290.static14"><source>Count:</source><translation>Count:</translation></message>
    <message id="D12290.13450"><source>&amp;Reset alarm</source><translation>&amp;Reset alarm</translation></message>
    <message id="D12290.13451"><source>&amp;Clear history</source><translation>&amp;Clear history</translation></message>
    <message id="D12290.13452"><source>&amp;Save as CSV...</source><translation>&amp;Save as CSV...</translation></message>
    <message id="D520"><source>Damping</source><translation>Damping</translation></message>
    <message id="D520.static1"><source>Damping learning</source><translation>Damping learning</translation></message>
    <message id="D520.static2"><source>Learning step:</source><translation>Learning step:</translation></message>
    <message id="D520.static3"><source>Step value:</source><translation>Step value:</translation></message>
    <message id="D520.static4"><source>Measured value:</source><translation>Measured value:</translation></message>
    <message id="D520.2988"><source>&amp;Start learning</source><translation>&amp;Start learning</translation></message>
    <message id="D520.2989"><source>S&amp;top learning</source><translation>S&amp;top learning</translation></message>
    <message id="D605"><source>EtherCAT</source><translation>EtherCAT</translation></message>
    <message id="D605.static1"><source>Status</source><translation>Status</translation></message>
    <message id="D605.static2"><source>ESM state:</source><translation>ESM state:</translation></message>
    <message id="D605.static3"><source>Operation mode:</source><translation>Operation mode:</translation></message>
    <message id="D605.static4"><source>CiA 402 state:</source><translation>CiA 402 state:</translation></message>
    <message id="D605.static5"><source>Servo state:</source><translation>Servo state:</translation></message>
    <message id="D605.static6"><source>Cycle [µs]:</source><translation>Cycle [µs]:</translation></message>
    <message id="D605.static7"><source>Status value:</source><translation>Status value:</translation></message>
    <message id="D605.static8"><source>Object</source><translation>Object</translation></message>
    <message id="D605.static9"><source>&amp;Index:</source><translation>&amp;Index:</translation></message>
    <message id="D605.static10"><source>S&amp;ubindex:</source><translation>S&amp;ubindex:</translation></message>
    <message id="D605.static11"><source>&amp;Value:</source><translation>&amp;Value:</translation></message>
    <message id="D605.2986"><source>&amp;Read</source><translation>&amp;Read</translation></message>
    <message id="D605.2987"><source>W&amp;rite</source><translation>W&amp;rite</translation></message>
    <message id="D605.2631"><source>&amp;Decimal</source><translation>&amp;Decimal</translation></message>
    <message id="D605.2632"><source>&amp;Hexadecimal</source><translation>&amp;Hexadecimal</translation></message>
    <message id="63000"><source>^No. |^Type                |&lt;Mode 1                                      |&gt;Position            |&gt;Speed       |&gt;Value 5   |&gt;Value 6     |&gt;Value 7     |^Code  |&lt;Mode 2    </source><translation>^No. |^Type                |&lt;Mode 1                                      |&gt;Position            |&gt;Speed       |&gt;Value 5   |&gt;Value 6     |&gt;Value 7     |^Code  |&lt;Mode 2    </translation></message>
    <message id="15020"><source>Set (1)</source><translation>Set (1)</translation></message>
    <message id="15021"><source>Set (2)</source><translation>Set (2)</translation></message>
    <message id="10131"><source>Reset the &amp;cell</source><translation>Reset the &amp;cell</translation></message>
    <message id="10132"><source>Reset the &amp;point</source><translation>Reset the &amp;point</translation></message>
    <message id="15025"><source>Store the position table in the drive's memory?</source><translation>Store the position table in the drive's memory?</translation></message>
    <message id="15026"><source>Read the position table from the drive? The points shown are replaced.</source><translation>Read the position table from the drive? The points shown are replaced.</translation></message>
    <message id="15028"><source>The drive did not store the position table.</source><translation>The drive did not store the position table.</translation></message>
    <message id="15029"><source>The drive has stored the position table.</source><translation>The drive has stored the position table.</translation></message>
    <message id="15030"><source>The position table could not be read from the drive.</source><translation>The position table could not be read from the drive.</translation></message>
    <message id="15031"><source>The position table could not be written to the drive.</source><translation>The position table could not be written to the drive.</translation></message>
    <message id="D30728.2631"><source>A&amp;bsolute</source><translation>A&amp;bsolute</translation></message>
    <message id="D30728.2632"><source>&amp;Incremental</source><translation>&amp;Incremental</translation></message>
    <message id="D30728.2987"><source>Type</source><translation>Type</translation></message>
    <message id="D30728.2947"><source>&amp;Stop at the point</source><translation>&amp;Stop at the point</translation></message>
    <message id="D30728.2948"><source>&amp;Continue with the next point</source><translation>&amp;Continue with the next point</translation></message>
    <message id="D30728.2949"><source>&amp;Pass on to the next point</source><translation>&amp;Pass on to the next point</translation></message>
    <message id="D30728.2988"><source>Mode 1</source><translation>Mode 1</translation></message>
    <message id="D30728.2950"><source>&amp;Not set</source><translation>&amp;Not set</translation></message>
    <message id="D30728.2951"><source>Set (&amp;1)</source><translation>Set (&amp;1)</translation></message>
    <message id="D30728.2952"><source>Set (&amp;2)</source><translation>Set (&amp;2)</translation></message>
    <message id="D30728.2989"><source>Mode 2</source><translation>Mode 2</translation></message>
    <message id="D30728.2982"><source>Double-click a cell to edit it.</source><translation>Double-click a cell to edit it.</translation></message>
    <message id="D30728.2983"><source>Right-click a cell to reset it.</source><translation>Right-click a cell to reset it.</translation></message>
    <message id="D30728.2984"><source>Grey: the point being executed.</source><translation>Grey: the point being executed.</translation></message>
    <message id="D30728.2976"><source>P&amp;osition:</source><translation>P&amp;osition:</translation></message>
    <message id="D30728.2977"><source>Spee&amp;d:</source><translation>Spee&amp;d:</translation></message>
    <message id="D30728.2978"><source>Value &amp;5:</source><translation>Value &amp;5:</translation></message>
    <message id="D30728.2979"><source>Value &amp;6:</source><translation>Value &amp;6:</translation></message>
    <message id="D30728.2980"><source>Value &amp;7:</source><translation>Value &amp;7:</translation></message>
    <message id="D30728.2981"><source>Cod&amp;e:</source><translation>Cod&amp;e:</translation></message>
    <message id="D30728.2986"><source>Point</source><translation>Point</translation></message>
    <message id="D30728.2942"><source>&amp;Read from Drive</source><translation>&amp;Read from Drive</translation></message>
    <message id="D30728.2943"><source>&amp;Write to Drive</source><translation>&amp;Write to Drive</translation></message>
    <message id="D30728.2944"><source>S&amp;tore Table in Drive</source><translation>S&amp;tore Table in Drive</translation></message>
    <message id="D30728.2990"><source>Drive</source><translation>Drive</translation></message>
    <message id="D30728.2946"><source>Settin&amp;gs...</source><translation>Settin&amp;gs...</translation></message>
    <message id="D518.2631"><source>&amp;Hundredths (0.01)</source><translation>&amp;Hundredths (0.01)</translation></message>
    <message id="D518.2632"><source>T&amp;housandths (0.001)</source><translation>T&amp;housandths (0.001)</translation></message>
    <message id="D518.static1"><source>Value 5 unit (P2.42)</source><translation>Value 5 unit (P2.42)</translation></message>
    <message id="D518.2975"><source>&amp;0 (1)</source><translation>&amp;0 (1)</translation></message>
    <message id="D518.2976"><source>&amp;1 (0.1)</source><translation>&amp;1 (0.1)</translation></message>
    <message id="D518.2977"><source>&amp;2 (0.01)</source><translation>&amp;2 (0.01)</translation></message>
    <message id="D518.2978"><source>&amp;3 (0.001)</source><translation>&amp;3 (0.001)</translation></message>
    <message id="D518.2979"><source>&amp;4 (0.0001)</source><translation>&amp;4 (0.0001)</translation></message>
    <message id="D518.2980"><source>&amp;5 (0.00001)</source><translation>&amp;5 (0.00001)</translation></message>
    <message id="D518.static2"><source>Position decimals (P2.01)</source><translation>Position decimals (P2.01)</translation></message>
    <message id="D518.1"><source>OK</source><translation>OK</translation></message>
    <message id="D518.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D518"><source>Position Table Settings</source><translation>Position Table Settings</translation></message>
    <message id="D552.2631"><source>&amp;Changed points only</source><translation>&amp;Changed points only</translation></message>
    <message id="D552.2632"><source>&amp;All points</source><translation>&amp;All points</translation></message>
    <message id="D552.static1"><source>Points to write</source><translation>Points to write</translation></message>
    <message id="D552.1"><source>OK</source><translation>OK</translation></message>
    <message id="D552.2"><source>Cancel</source><translation>Cancel</translation></message>
    <message id="D552"><source>Write to Drive</source><translation>Write to Drive</translation></message>

    <!-- The script editor's find and replace dialogs -->
    <message id="D570"><source>Find</source><translation>Find</translation></message>
    <message id="D570.65535"><source>Fi&amp;nd what:</source><translation>Fi&amp;nd what:</translation></message>
    <message id="D570.1040"><source>Match &amp;whole word only</source><translation>Match &amp;whole word only</translation></message>
    <message id="D570.1041"><source>Match &amp;case</source><translation>Match &amp;case</translation></message>
    <message id="D570.1072"><source>Direction</source><translation>Direction</translation></message>
    <message id="D570.1056"><source>&amp;Up</source><translation>&amp;Up</translation></message>
    <message id="D570.1057"><source>&amp;Down</source><translation>&amp;Down</translation></message>
    <message id="D570.1"><source>&amp;Find Next</source><translation>&amp;Find Next</translation></message>
    <message id="D570.2"><source>Cance&amp;l</source><translation>Cance&amp;l</translation></message>
    <message id="D30731"><source>Replace</source><translation>Replace</translation></message>
    <message id="D30731.65535"><source>Fi&amp;nd what:</source><translation>Fi&amp;nd what:</translation></message>
    <message id="D30731.65534"><source>Re&amp;place with:</source><translation>Re&amp;place with:</translation></message>
    <message id="D30731.1040"><source>Match &amp;whole word only</source><translation>Match &amp;whole word only</translation></message>
    <message id="D30731.1041"><source>Match &amp;case</source><translation>Match &amp;case</translation></message>
    <message id="D30731.1"><source>&amp;Find Next</source><translation>&amp;Find Next</translation></message>
    <message id="D30731.1024"><source>&amp;Replace</source><translation>&amp;Replace</translation></message>
    <message id="D30731.1025"><source>Replace &amp;All</source><translation>Replace &amp;All</translation></message>
    <message id="D30731.2"><source>Cance&amp;l</source><translation>Cance&amp;l</translation></message>
    <message id="23031"><source>The operation was cancelled.</source><translation>The operation was cancelled.</translation></message>
    <message id="29000"><source>The drive did not answer or did not accept the script request (a wrong or missing password included). Check the connection and the drive, then try again.</source><translation>The drive did not answer or did not accept the script request (a wrong or missing password included). Check the connection and the drive, then try again.</translation></message>
    <message id="29002"><source>Compiled: %d bytes of bytecode from %d bytes of text.</source><translation>Compiled: %d bytes of bytecode from %d bytes of text.</translation></message>
    <message id="29003"><source>The script could not be compiled.</source><translation>The script could not be compiled.</translation></message>
    <message id="29005"><source>Script downloaded: %d bytes.</source><translation>Script downloaded: %d bytes.</translation></message>
    <message id="29006"><source>The script download, or the start after it, failed.</source><translation>The script download, or the start after it, failed.</translation></message>
    <message id="29007"><source>The script cannot be sent to a drive or exported. The output pane says why.</source><translation>The script cannot be sent to a drive or exported. The output pane says why.</translation></message>
    <message id="29008"><source>Upload the script from the drive? It replaces the text in the editor.</source><translation>Upload the script from the drive? It replaces the text in the editor.</translation></message>
    <message id="29009"><source>Script uploaded: %d bytes.</source><translation>Script uploaded: %d bytes.</translation></message>
    <message id="29010"><source>The script upload failed.</source><translation>The script upload failed.</translation></message>
    <message id="29011"><source>The drive holds no script text that can be uploaded.</source><translation>The drive holds no script text that can be uploaded.</translation></message>
    <message id="29012"><source>Start the script in the drive?</source><translation>Start the script in the drive?</translation></message>
    <message id="29013"><source>The script was started.</source><translation>The script was started.</translation></message>
    <message id="29014"><source>The script could not be started.</source><translation>The script could not be started.</translation></message>
    <message id="29015"><source>Stop the script in the drive?</source><translation>Stop the script in the drive?</translation></message>
    <message id="29016"><source>The script was stopped.</source><translation>The script was stopped.</translation></message>
    <message id="29017"><source>The script could not be stopped.</source><translation>The script could not be stopped.</translation></message>
    <message id="29018"><source>Restart the script from its beginning?</source><translation>Restart the script from its beginning?</translation></message>
    <message id="29019"><source>The script was restarted.</source><translation>The script was restarted.</translation></message>
    <message id="29020"><source>The script could not be restarted.</source><translation>The script could not be restarted.</translation></message>
    <message id="29021"><source>Pause the script?</source><translation>Pause the script?</translation></message>
    <message id="29022"><source>The script was paused.</source><translation>The script was paused.</translation></message>
    <message id="29023"><source>The script could not be paused.</source><translation>The script could not be paused.</translation></message>
    <message id="29024"><source>Neither the bytecode (%1 bytes) nor the text (%2 bytes) fits: the drive takes at most 65,534 bytes.</source><translation>Neither the bytecode (%1 bytes) nor the text (%2 bytes) fits: the drive takes at most 65,534 bytes.</translation></message>
    <message id="29027"><source>The drive's script function is off. Switch it on?</source><translation>The drive's script function is off. Switch it on?</translation></message>
    <message id="29028"><source>The script function stays off. The command was not carried out.</source><translation>The script function stays off. The command was not carried out.</translation></message>
    <message id="29029"><source>The script is empty.</source><translation>The script is empty.</translation></message>
    <message id="29030"><source>This drive does not run scripts.</source><translation>This drive does not run scripts.</translation></message>
    <message id="29031"><source>Start the downloaded script now?</source><translation>Start the downloaded script now?</translation></message>
    <message id="29033"><source>Erase the script in the drive?</source><translation>Erase the script in the drive?</translation></message>
    <message id="29034"><source>The script was erased.</source><translation>The script was erased.</translation></message>
    <message id="29035"><source>The drive did not carry out the command.</source><translation>The drive did not carry out the command.</translation></message>
    <message id="29036"><source>The drive does not allow its script to be uploaded.</source><translation>The drive does not allow its script to be uploaded.</translation></message>
    <message id="29037"><source>The script password was refused.</source><translation>The script password was refused.</translation></message>
    <message id="29038"><source>The new script password was set.</source><translation>The new script password was set.</translation></message>
    <message id="29040"><source>The two entries differ.</source><translation>The two entries differ.</translation></message>
    <message id="29041"><source>The password must be at most 8 bytes of the drive's character set: a Chinese character counts two, and a character outside the set cannot be used.</source><translation>The password must be at most 8 bytes of the drive's character set: a Chinese character counts two, and a character outside the set cannot be used.</translation></message>
    <message id="29042"><source>Clear the chosen script variables in the drive?</source><translation>Clear the chosen script variables in the drive?</translation></message>
    <message id="29043"><source>The variables were cleared.</source><translation>The variables were cleared.</translation></message>
    <message id="29044"><source>The variables could not be cleared.</source><translation>The variables could not be cleared.</translation></message>
    <message id="29045"><source>The script function was switched on. Repeat the command.</source><translation>The script function was switched on. Repeat the command.</translation></message>
    <message id="29046"><source>The script function could not be switched on.</source><translation>The script function could not be switched on.</translation></message>
    <message id="29047"><source>The script could not be compiled. Nothing was exported.</source><translation>The script could not be compiled. Nothing was exported.</translation></message>
    <message id="29048"><source>The export file could not be written. An existing file is unchanged.</source><translation>The export file could not be written. An existing file is unchanged.</translation></message>
    <message id="29050"><source>The script was exported.</source><translation>The script was exported.</translation></message>
    <message id="29051"><source>Export file written: %d bytes.</source><translation>Export file written: %d bytes.</translation></message>
    <message id="29052"><source>The text (%2 bytes) is too long to be sent as text; its bytecode (%1 bytes) fits.</source><translation>The text (%2 bytes) is too long to be sent as text; its bytecode (%1 bytes) fits.</translation></message>
    <message id="29065"><source>The bytecode (%1 bytes) is too long to be sent; the text (%2 bytes) fits.</source><translation>The bytecode (%1 bytes) is too long to be sent; the text (%2 bytes) fits.</translation></message>
    <message id="D583"><source>Script Download</source><translation>Script Download</translation></message>
    <message id="D583.g1"><source>Data</source><translation>Data</translation></message>
    <message id="D583.2630"><source>Download the &amp;source text instead of bytecode</source><translation>Download the &amp;source text instead of bytecode</translation></message>
    <message id="D583.2629"><source>Set the &amp;end flag</source><translation>Set the &amp;end flag</translation></message>
    <message id="D583.g2"><source>Flash</source><translation>Flash</translation></message>
    <message id="D583.2632"><source>&amp;Write the script to flash</source><translation>&amp;Write the script to flash</translation></message>
    <message id="D583.2631"><source>&amp;Do not write to flash</source><translation>&amp;Do not write to flash</translation></message>
    <message id="D583.g3"><source>Variables</source><translation>Variables</translation></message>
    <message id="D583.2633"><source>&amp;Clear all variables first</source><translation>&amp;Clear all variables first</translation></message>
    <message id="D583.3104"><source>Write the &amp;initial variables</source><translation>Write the &amp;initial variables</translation></message>
    <message id="D601"><source>Script Export</source><translation>Script Export</translation></message>
    <message id="D601.g1"><source>Export</source><translation>Export</translation></message>
    <message id="D601.2631"><source>Compiled &amp;bytecode</source><translation>Compiled &amp;bytecode</translation></message>
    <message id="D601.2632"><source>&amp;Source text</source><translation>&amp;Source text</translation></message>
    <message id="D601.2629"><source>Set the &amp;end flag</source><translation>Set the &amp;end flag</translation></message>
    <message id="D587"><source>Script Password</source><translation>Script Password</translation></message>
    <message id="D587.65535"><source>&amp;New password (at most 8 bytes):</source><translation>&amp;New password (at most 8 bytes):</translation></message>
    <message id="D587.65534"><source>&amp;Confirm the new password:</source><translation>&amp;Confirm the new password:</translation></message>
    <message id="D599"><source>Clear Variables</source><translation>Clear Variables</translation></message>
    <message id="D599.g1"><source>D registers</source><translation>D registers</translation></message>
    <message id="D599.2629"><source>&amp;All D registers (D0-D127)</source><translation>&amp;All D registers (D0-D127)</translation></message>
    <message id="D599.2630"><source>D&amp;100-D127</source><translation>D&amp;100-D127</translation></message>
    <message id="D599.2631"><source>D&amp;0-D99</source><translation>D&amp;0-D99</translation></message>
    <message id="D599.g2"><source>M bits</source><translation>M bits</translation></message>
    <message id="D599.2632"><source>A&amp;ll M bits (M0-M127)</source><translation>A&amp;ll M bits (M0-M127)</translation></message>
    <message id="D599.2633"><source>M&amp;96-M127</source><translation>M&amp;96-M127</translation></message>
    <message id="D599.2634"><source>M0-M9&amp;5</source><translation>M0-M9&amp;5</translation></message>
    <message id="D589"><source>Variable Monitor</source><translation>Variable Monitor</translation></message>
    <message id="D589.2965"><source>&amp;Monitoring ON</source><translation>&amp;Monitoring ON</translation></message>
    <message id="D592"><source>Write Variable</source><translation>Write Variable</translation></message>
    <message id="D592.l11030"><source>&amp;Type:</source><translation>&amp;Type:</translation></message>
    <message id="D592.l3096"><source>&amp;Address/Name:</source><translation>&amp;Address/Name:</translation></message>
    <message id="D592.l11025"><source>&amp;Value:</source><translation>&amp;Value:</translation></message>
    <message id="D592.2631"><source>O&amp;N</source><translation>O&amp;N</translation></message>
    <message id="D592.2632"><source>O&amp;FF</source><translation>O&amp;FF</translation></message>
    <message id="D592.3005"><source>&amp;Write</source><translation>&amp;Write</translation></message>
    <message id="D592.2"><source>&amp;Close</source><translation>&amp;Close</translation></message>
    <message id="29026"><source>Script functions</source><translation>Script functions</translation></message>
    <message id="29060"><source>The script file could not be saved. The file on disk is unchanged.</source><translation>The script file could not be saved. The file on disk is unchanged.</translation></message>
    <message id="29061"><source>The script file could not be opened.</source><translation>The script file could not be opened.</translation></message>
    <message id="29062"><source>The file is not a script file.</source><translation>The file is not a script file.</translation></message>
    <message id="29063"><source>The script file is damaged: its length does not match the length it records.</source><translation>The script file is damaged: its length does not match the length it records.</translation></message>
    <message id="29064"><source>The script file is damaged, too large, or its script text is not in the GBK code page.</source><translation>The script file is damaged, too large, or its script text is not in the GBK code page.</translation></message>
    <message id="29001"><source>The drive does not answer: the script page is offline.</source><translation>The drive does not answer: the script page is offline.</translation></message>
    <message id="29053"><source>Read the variables of the list from the drive?</source><translation>Read the variables of the list from the drive?</translation></message>
    <message id="29054"><source>Write the variables of the list into the drive?</source><translation>Write the variables of the list into the drive?</translation></message>
    <message id="29055"><source>The variables were read from the drive.</source><translation>The variables were read from the drive.</translation></message>
    <message id="29056"><source>The variables could not be read from the drive.</source><translation>The variables could not be read from the drive.</translation></message>
    <message id="29057"><source>The variables were written into the drive.</source><translation>The variables were written into the drive.</translation></message>
    <message id="29058"><source>The variables could not be written into the drive.</source><translation>The variables could not be written into the drive.</translation></message>
    <message id="29059"><source>No variable is set in the list.</source><translation>No variable is set in the list.</translation></message>
    <message id="29066"><source>The script holds a character that the GBK code page cannot store (line %d, column %d).</source><translation>The script holds a character that the GBK code page cannot store (line %d, column %d).</translation></message>
    <message id="46043"><source>Save the changes to %s?</source><translation>Save the changes to %s?</translation></message>
    <message id="10809"><source>Script files (*.SSC)|*.SSC|All files (*.*)|*.*||</source><translation>Script files (*.SSC)|*.SSC|All files (*.*)|*.*||</translation></message>
    <message id="M10142.0"><source>&amp;Script</source><translation>&amp;Script</translation></message>
    <message id="D30733"><source>Initial Variables</source><translation>Initial Variables</translation></message>
    <message id="D30733.3005"><source>&amp;Read</source><translation>&amp;Read</translation></message>
    <message id="D30733.3006"><source>&amp;Write</source><translation>&amp;Write</translation></message>
    <message id="M597.0"><source>Variables</source><translation>Variables</translation></message>
    <message id="M33041"><source>&amp;Clear Selected</source><translation>&amp;Clear Selected</translation></message>
    <message id="M33042"><source>Clear &amp;All</source><translation>Clear &amp;All</translation></message>
    <message id="M569.0"><source>Script</source><translation>Script</translation></message>
    <message id="M569.0.1"><source>&amp;Templates</source><translation>&amp;Templates</translation></message>
    <message id="M57643"><source>&amp;Undo</source><translation>&amp;Undo</translation></message>
    <message id="M57644"><source>&amp;Redo</source><translation>&amp;Redo</translation></message>
    <message id="M57635"><source>Cu&amp;t</source><translation>Cu&amp;t</translation></message>
    <message id="M57634"><source>&amp;Copy</source><translation>&amp;Copy</translation></message>
    <message id="M57637"><source>&amp;Paste</source><translation>&amp;Paste</translation></message>
    <message id="M33027"><source>Select &amp;All</source><translation>Select &amp;All</translation></message>
    <message id="M57636"><source>&amp;Find...</source><translation>&amp;Find...</translation></message>
    <message id="M57641"><source>R&amp;eplace...</source><translation>R&amp;eplace...</translation></message>
    <message id="M32998"><source>Insert Line Co&amp;mment</source><translation>Insert Line Co&amp;mment</translation></message>
    <message id="M32997"><source>Insert &amp;Block Comment</source><translation>Insert &amp;Block Comment</translation></message>
    <message id="M3072"><source>&amp;if</source><translation>&amp;if</translation></message>
    <message id="M32992"><source>if - &amp;else</source><translation>if - &amp;else</translation></message>
    <message id="M33000"><source>if - elseif - e&amp;lse</source><translation>if - elseif - e&amp;lse</translation></message>
    <message id="M3074"><source>&amp;for</source><translation>&amp;for</translation></message>
    <message id="M3073"><source>&amp;while</source><translation>&amp;while</translation></message>
    <message id="M3075"><source>&amp;repeat</source><translation>&amp;repeat</translation></message>
    <message id="M33015"><source>f&amp;unction</source><translation>f&amp;unction</translation></message>
    <message id="M3071"><source>C&amp;ompile</source><translation>C&amp;ompile</translation></message>
    <message id="M3052"><source>&amp;Download to Drive</source><translation>&amp;Download to Drive</translation></message>
    <message id="M3051"><source>&amp;Upload from Drive</source><translation>&amp;Upload from Drive</translation></message>
    <message id="M3053"><source>&amp;Start Script</source><translation>&amp;Start Script</translation></message>
    <message id="M3056"><source>St&amp;op Script</source><translation>St&amp;op Script</translation></message>
    <message id="M3054"><source>Run Command &amp;2</source><translation>Run Command &amp;2</translation></message>
    <message id="M3055"><source>Run Command &amp;3</source><translation>Run Command &amp;3</translation></message>
    <message id="M3005"><source>O&amp;nline Mode</source><translation>O&amp;nline Mode</translation></message>
    <message id="M3092"><source>&amp;Variable Monitor</source><translation>&amp;Variable Monitor</translation></message>
    <message id="M33038"><source>&amp;Initial Variables...</source><translation>&amp;Initial Variables...</translation></message>
    <message id="M33021"><source>&amp;Erase Script in Drive</source><translation>&amp;Erase Script in Drive</translation></message>
    <message id="M33023"><source>Set Script Pass&amp;word...</source><translation>Set Script Pass&amp;word...</translation></message>
    <message id="M33025"><source>Clear Drive &amp;Variables...</source><translation>Clear Drive &amp;Variables...</translation></message>
    <message id="M33033"><source>E&amp;xport Script...</source><translation>E&amp;xport Script...</translation></message>
    <message id="M3064"><source>Clear Output &amp;Pane</source><translation>Clear Output &amp;Pane</translation></message>
    <message id="M33029"><source>&amp;About Script Editor...</source><translation>&amp;About Script Editor...</translation></message>
    <message id="3051"><source>Upload the script from the drive
Script upload</source><translation>Upload the script from the drive
Script upload</translation></message>
    <message id="33021"><source>Erase the script in the drive
Erase script</source><translation>Erase the script in the drive
Erase script</translation></message>
    <message id="33023"><source>Set the password of the drive script
Script password</source><translation>Set the password of the drive script
Script password</translation></message>
    <message id="33025"><source>Clear the drive script variables
Clear variables</source><translation>Clear the drive script variables
Clear variables</translation></message>
    <message id="33038"><source>Open the table of initial variables
Initial variables</source><translation>Open the table of initial variables
Initial variables</translation></message>
    <message id="33029"><source>Show what the script editor is built on
About Script Editor</source><translation>Show what the script editor is built on
About Script Editor</translation></message>
    <message id="D554"><source>Script</source><translation>Script</translation></message>
    <message id="D554.3005"><source>Online mode</source><translation>Online mode</translation></message>
    <message id="D554.3053"><source>Start</source><translation>Start</translation></message>
    <message id="D554.3056"><source>Stop</source><translation>Stop</translation></message>
    <message id="D554.3051"><source>Upload</source><translation>Upload</translation></message>
    <message id="D554.3052"><source>Download</source><translation>Download</translation></message>
    <message id="D554.3071"><source>Compile</source><translation>Compile</translation></message>
    <message id="D554.3092"><source>Variable monitor</source><translation>Variable monitor</translation></message>
    <message id="D554.3105"><source>Initial variables</source><translation>Initial variables</translation></message>
    <message id="D554.33015"><source>Block function</source><translation>Block function</translation></message>
    <message id="D554.3072"><source>Block if</source><translation>Block if</translation></message>
    <message id="D554.3074"><source>Block for</source><translation>Block for</translation></message>
    <message id="D554.3073"><source>Block while</source><translation>Block while</translation></message>
    <message id="D554.3060"><source>Script functions</source><translation>Script functions</translation></message>
    <message id="D554.3058"><source>Out&amp;put:</source><translation>Out&amp;put:</translation></message>
    <message id="D554.3064"><source>&amp;Clear Output</source><translation>&amp;Clear Output</translation></message>
    <message id="D554.3070"><source>Drive script</source><translation>Drive script</translation></message>
    <message id="D554.3061"><source>Online</source><translation>Online</translation></message>
    <message id="D554.3063"><source>Running</source><translation>Running</translation></message>
    <message id="D554.3069"><source>Error</source><translation>Error</translation></message>
    <message id="D554.3062"><source>Scan cycle:</source><translation>Scan cycle:</translation></message>
    <message id="14393"><source>Trigger %s at %d (%s %s)</source><translation>Trigger %s at %d (%s %s)</translation></message>
    <message id="15449"><source>Filter</source><translation>Filter</translation></message>
    <message id="15450"><source>Processing mode 2</source><translation>Processing mode 2</translation></message>
    <message id="15451"><source>Processing mode 3</source><translation>Processing mode 3</translation></message>
    <message id="15453"><source>Rising edge</source><translation>Rising edge</translation></message>
    <message id="15454"><source>Falling edge</source><translation>Falling edge</translation></message>
    <message id="15455"><source>Low level</source><translation>Low level</translation></message>
    <message id="15456"><source>High level</source><translation>High level</translation></message>
    <!-- Trace configuration file and the trigger choice of a triggered capture -->
    <message id="14141"><source>A triggered capture needs a trigger: choose an analog channel or digital conditions as the trigger source in the trace settings.</source><translation>A triggered capture needs a trigger: choose an analog channel or digital conditions as the trigger source in the trace settings.</translation></message>
    <message id="14142"><source>An analog and a digital trigger cannot be used together. Choose either one analog channel or digital conditions as the trigger source.</source><translation>An analog and a digital trigger cannot be used together. Choose either one analog channel or digital conditions as the trigger source.</translation></message>
    <message id="14178"><source>The trace settings file SPLOTER.SIT in the program folder could be neither read nor created. The trace window starts without channels; check the folder's access rights.</source><translation>The trace settings file SPLOTER.SIT in the program folder could be neither read nor created. The trace window starts without channels; check the folder's access rights.</translation></message>
    <message id="14179"><source>The trace settings file SPLOTER.SIT held values out of range. The default channels, connection and drive type have been set and written back; the other settings were kept.</source><translation>The trace settings file SPLOTER.SIT held values out of range. The default channels, connection and drive type have been set and written back; the other settings were kept.</translation></message>
    <message id="14180"><source>The trace settings could not be saved to SPLOTER.SIT in the program folder (the file is missing or cannot be written). The file was left as it was.</source><translation>The trace settings could not be saved to SPLOTER.SIT in the program folder (the file is missing or cannot be written). The file was left as it was.</translation></message>
    <message id="14144"><source>The program folder %s could not be found. The trace window works without its settings file and the trace parameters.</source><translation>The program folder %s could not be found. The trace window works without its settings file and the trace parameters.</translation></message>
    <message id="14147"><source>The plot cannot draw the trace as bound (error %d).</source><translation>The plot cannot draw the trace as bound (error %d).</translation></message>
    <message id="14181"><source>The digital channel %d has no sample data and is not shown.</source><translation>The digital channel %d has no sample data and is not shown.</translation></message>
    <message id="14912"><source>Graph</source><translation>Graph</translation></message>
    <message id="14913"><source>Measure</source><translation>Measure</translation></message>
    <message id="10834"><source>The window shows a trace. New settings apply to the next capture, which replaces this trace.

Allow the settings to be changed?</source><translation>The window shows a trace. New settings apply to the next capture, which replaces this trace.

Allow the settings to be changed?</translation></message>
    <message id="15459"><source>Showing a trace file</source><translation>Showing a trace file</translation></message>
    <message id="65050"><source>The picture of the trace was copied to the clipboard.</source><translation>The picture of the trace was copied to the clipboard.</translation></message>
    <message id="65051"><source>Sto&amp;p</source><translation>Sto&amp;p</translation></message>
    <message id="15458"><source>Ready</source><translation>Ready</translation></message>
    <message id="10836"><source>This drive type cannot take a triggered capture.</source><translation>This drive type cannot take a triggered capture.</translation></message>
    <message id="10845"><source>A channel&apos;s connection entry cannot be used for a trace: it is not in use, it names another drive type, or it is the broadcast station, which names no single drive.</source><translation>A channel&apos;s connection entry cannot be used for a trace: it is not in use, it names another drive type, or it is the broadcast station, which names no single drive.</translation></message>
    <message id="14143"><source>No channel is configured: choose at least one channel in the trace settings.</source><translation>No channel is configured: choose at least one channel in the trace settings.</translation></message>
    <message id="14145"><source>The drive did not start the trace.</source><translation>The drive did not start the trace.</translation></message>
    <message id="14146"><source>The drive did not stop the triggered capture.</source><translation>The drive did not stop the triggered capture.</translation></message>
    <message id="14148"><source>The capture has ended.</source><translation>The capture has ended.</translation></message>
    <message id="14149"><source>The capture ended on an error: %s (status %d, %d).</source><translation>The capture ended on an error: %s (status %d, %d).</translation></message>
    <message id="14151"><source>The drive&apos;s trace could not be stopped.</source><translation>The drive&apos;s trace could not be stopped.</translation></message>
    <message id="14171"><source>The program folder could not be found: the capture cannot start.</source><translation>The program folder could not be found: the capture cannot start.</translation></message>
    <message id="14172"><source>The program folder could not be found: the trace parameters cannot be written.</source><translation>The program folder could not be found: the trace parameters cannot be written.</translation></message>
    <message id="14173"><source>The trace parameters could not be written to the drive.</source><translation>The trace parameters could not be written to the drive.</translation></message>
    <message id="14174"><source>The drives could not be stopped.</source><translation>The drives could not be stopped.</translation></message>
    <message id="14196"><source>The drive of connection entry %d could not be checked.</source><translation>The drive of connection entry %d could not be checked.</translation></message>
    <message id="14330"><source>%Y/%m/%d %H:%M:%S</source><translation>%Y/%m/%d %H:%M:%S</translation></message>
    <message id="14392"><source>Triggered trace</source><translation>Triggered trace</translation></message>
    <message id="14394"><source>The trace parameters were written to the drive.%s</source><translation>The trace parameters were written to the drive.%s</translation></message>
    <message id="14920"><source>A trace needs one to eight channels: at most 4 analog and 8 digital channels.</source><translation>A trace needs one to eight channels: at most 4 analog and 8 digital channels.</translation></message>
    <message id="15457"><source>Capturing</source><translation>Capturing</translation></message>
    <message id="15496"><source>Waiting for the trigger</source><translation>Waiting for the trigger</translation></message>
    <message id="15497"><source>Trigger seen: recording</source><translation>Trigger seen: recording</translation></message>
    <message id="32934"><source>No connection entry is chosen for this channel.</source><translation>No connection entry is chosen for this channel.</translation></message>
    <message id="46028"><source>The capture could not start: the trace library is not ready.</source><translation>The capture could not start: the trace library is not ready.</translation></message>
    <message id="46029"><source>The capture could not start: a buffer size, channel count or station that the trace library cannot take.</source><translation>The capture could not start: a buffer size, channel count or station that the trace library cannot take.</translation></message>
    <message id="46031"><source>The capture could not start: the acquisition could not be started.</source><translation>The capture could not start: the acquisition could not be started.</translation></message>
    <message id="46032"><source>The capture could not start: TRIG1.INI could not be read.</source><translation>The capture could not start: TRIG1.INI could not be read.</translation></message>
    <message id="46042"><source>The drive ended the capture: it reported an error, or samples were lost.</source><translation>The drive ended the capture: it reported an error, or samples were lost.</translation></message>

    <!-- Trace titles and the trace CSV's header cells: each text carries its own separators; the writer ends the lines -->
    <message id="14270"><source>Real-time trace</source><translation>Real-time trace</translation></message>
    <message id="14271"><source>Triggered trace</source><translation>Triggered trace</translation></message>
    <message id="14260"><source>Trigger</source><translation>Trigger</translation></message>
    <message id="14261"><source>Time span: %s</source><translation>Time span: %s</translation></message>
    <message id="14262"><source>Sampling period: %s</source><translation>Sampling period: %s</translation></message>
    <message id="14263"><source>Printed: %s</source><translation>Printed: %s</translation></message>
    <message id="14264"><source>Filter</source><translation>Filter</translation></message>
    <message id="14265"><source>Real-time capture</source><translation>Real-time capture</translation></message>
    <message id="14266"><source>Triggered capture</source><translation>Triggered capture</translation></message>
    <message id="14272"><source>File: %s</source><translation>File: %s</translation></message>
    <message id="14273"><source>Captured: %s</source><translation>Captured: %s</translation></message>
    <message id="14274"><source>Drive: %s</source><translation>Drive: %s</translation></message>
    <message id="14351"><source>Trace,%s</source><translation>Trace,%s</translation></message>
    <message id="14353"><source>Trigger found,%d</source><translation>Trigger found,%d</translation></message>
    <message id="14354"><source>,Trigger index,%d</source><translation>,Trigger index,%d</translation></message>
    <message id="14355"><source>,Trigger channel,%d</source><translation>,Trigger channel,%d</translation></message>
    <message id="14357"><source>Plot,%d</source><translation>Plot,%d</translation></message>
    <message id="14358"><source>,Sampling period[ms],%d</source><translation>,Sampling period[ms],%d</translation></message>
    <message id="14359"><source>,Time span[ms],%d</source><translation>,Time span[ms],%d</translation></message>
    <message id="14360"><source>,Time division[ms],%d</source><translation>,Time division[ms],%d</translation></message>
    <message id="14361"><source>Channels</source><translation>Channels</translation></message>
    <message id="14362"><source>,Analog,%d</source><translation>,Analog,%d</translation></message>
    <message id="14363"><source>,Digital,%d</source><translation>,Digital,%d</translation></message>
    <message id="14373"><source>,Sampling index,%d</source><translation>,Sampling index,%d</translation></message>
    <message id="14378"><source>Samples</source><translation>Samples</translation></message>
    <message id="14379"><source>,%d</source><translation>,%d</translation></message>
    <message id="14384"><source>Time[ms]</source><translation>Time[ms]</translation></message>

    <!-- Units of trace sources: string 13999 + the source's unit number -->
    <message id="14000"><source>rpm</source><translation>rpm</translation></message>
    <message id="14001"><source>%</source><translation>%</translation></message>
    <message id="14002"><source>pulse</source><translation>pulse</translation></message>
    <message id="14003"><source>°C</source><translation>°C</translation></message>
    <message id="14004"><source>V</source><translation>V</translation></message>
    <message id="14005"><source>A</source><translation>A</translation></message>
    <message id="14006"><source>kW</source><translation>kW</translation></message>
    <message id="14007"><source>W</source><translation>W</translation></message>
    <message id="14008"><source>Hz</source><translation>Hz</translation></message>
    <message id="14009"><source>kHz</source><translation>kHz</translation></message>
    <message id="14010"><source>ms</source><translation>ms</translation></message>
    <message id="14011"><source>s</source><translation>s</translation></message>
    <message id="14012"><source>h</source><translation>h</translation></message>
    <message id="14013"><source>N·m</source><translation>N·m</translation></message>
    <message id="14014"><source>rev</source><translation>rev</translation></message>
    <message id="14015"><source>deg</source><translation>deg</translation></message>
    <message id="14016"><source>mm</source><translation>mm</translation></message>
    <message id="14017"><source>mV</source><translation>mV</translation></message>
    <message id="14018"><source>rpm/s</source><translation>rpm/s</translation></message>
    <message id="14019"><source>pulse/s</source><translation>pulse/s</translation></message>
    <message id="14020"><source>times</source><translation>times</translation></message>
    <message id="14021"><source>mA</source><translation>mA</translation></message>

    <!-- The trace settings sheet, its channel summary and its other settings page -->
    <message id="14391"><source>Trace Settings</source><translation>Trace Settings</translation></message>
    <message id="14202"><source>The trace settings have changed. Applying them discards the samples shown now. Apply the new settings?</source><translation>The trace settings have changed. Applying them discards the samples shown now. Apply the new settings?</translation></message>
    <message id="14921"><source>(trace not saved)</source><translation>(trace not saved)</translation></message>
    <message id="14320"><source>Unused</source><translation>Unused</translation></message>
    <message id="15446"><source>Analog</source><translation>Analog</translation></message>
    <message id="15447"><source>Digital</source><translation>Digital</translation></message>
    <message id="15452"><source>No trigger</source><translation>No trigger</translation></message>
    <message id="D10394"><source>Channels</source><translation>Channels</translation></message>
    <message id="D10394.static1"><source>Channel</source><translation>Channel</translation></message>
    <message id="D10394.static2"><source>Connection</source><translation>Connection</translation></message>
    <message id="D10394.static3"><source>Kind</source><translation>Kind</translation></message>
    <message id="D10394.static4"><source>Source</source><translation>Source</translation></message>
    <message id="D10394.static5"><source>Trigger condition</source><translation>Trigger condition</translation></message>
    <message id="D10394.static6"><source>Line</source><translation>Line</translation></message>
    <message id="D10394.static7"><source>CH1</source><translation>CH1</translation></message>
    <message id="D10394.static8"><source>CH2</source><translation>CH2</translation></message>
    <message id="D10394.static9"><source>CH3</source><translation>CH3</translation></message>
    <message id="D10394.static10"><source>CH4</source><translation>CH4</translation></message>
    <message id="D10394.static11"><source>CH5</source><translation>CH5</translation></message>
    <message id="D10394.static12"><source>CH6</source><translation>CH6</translation></message>
    <message id="D10394.static13"><source>CH7</source><translation>CH7</translation></message>
    <message id="D10394.static14"><source>CH8</source><translation>CH8</translation></message>
    <message id="D10395"><source>Others</source><translation>Others</translation></message>
    <message id="D10395.static2"><source>Sampling &amp;period:</source><translation>Sampling &amp;period:</translation></message>
    <message id="D10395.11616.0"><source>1ms</source><translation>1ms</translation></message>
    <message id="D10395.11616.1"><source>2ms</source><translation>2ms</translation></message>
    <message id="D10395.11616.2"><source>5ms</source><translation>5ms</translation></message>
    <message id="D10395.11616.3"><source>10ms</source><translation>10ms</translation></message>
    <message id="D10395.11616.4"><source>20ms</source><translation>20ms</translation></message>
    <message id="D10395.11616.5"><source>50ms</source><translation>50ms</translation></message>
    <message id="D10395.11616.6"><source>100ms</source><translation>100ms</translation></message>
    <message id="D10395.11616.7"><source>200ms</source><translation>200ms</translation></message>
    <message id="D10395.static1"><source>Samples &amp;before the trigger:</source><translation>Samples &amp;before the trigger:</translation></message>
    <message id="D10395.2735"><source>Maximum:</source><translation>Maximum:</translation></message>
    <message id="D10395.static3"><source>Grid</source><translation>Grid</translation></message>
    <message id="D10395.2647"><source>&amp;Horizontal</source><translation>&amp;Horizontal</translation></message>
    <message id="D10395.2734"><source>&amp;Vertical</source><translation>&amp;Vertical</translation></message>
    <message id="D10395.2633"><source>&amp;Line style...</source><translation>&amp;Line style...</translation></message>
    <message id="D10395.static4"><source>Saving a trace</source><translation>Saving a trace</translation></message>
    <message id="D10395.11910"><source>Save &amp;all samples</source><translation>Save &amp;all samples</translation></message>
    <message id="D10395.11911"><source>Offer to save the shown &amp;window only</source><translation>Offer to save the shown &amp;window only</translation></message>
    <!-- The trace document: saving, opening and closing trace files -->
    <message id="14135"><source>This name does not end in .SOD: the capture is saved as a trace file all the same.</source><translation>This name does not end in .SOD: the capture is saved as a trace file all the same.</translation></message>
    <message id="14136"><source>The trace window cannot be closed while a capture runs. Stop the capture first.</source><translation>The trace window cannot be closed while a capture runs. Stop the capture first.</translation></message>
    <message id="14138"><source>The file could not be written. The folder may be read-only or the disk full; an existing file of that name is unchanged.</source><translation>The file could not be written. The folder may be read-only or the disk full; an existing file of that name is unchanged.</translation></message>
    <message id="14139"><source>The capture cannot be saved while it runs. Stop the capture first.</source><translation>The capture cannot be saved while it runs. Stop the capture first.</translation></message>
    <message id="14140"><source>There is no capture to save.</source><translation>There is no capture to save.</translation></message>
    <message id="14150"><source>The digital channels of the capture could not be separated.</source><translation>The digital channels of the capture could not be separated.</translation></message>
    <message id="14169"><source>There is not enough memory for the capture's status buffer. The trace file was not opened.</source><translation>There is not enough memory for the capture's status buffer. The trace file was not opened.</translation></message>
    <message id="14331"><source>%Y/%m/%d %H:%M:%S</source><translation>%Y/%m/%d %H:%M:%S</translation></message>
    <message id="14880"><source>Only the part of the capture shown in the window will be saved. Continue?</source><translation>Only the part of the capture shown in the window will be saved. Continue?</translation></message>
    <message id="46030"><source>There is not enough memory for the trace&apos;s sample buffers.</source><translation>There is not enough memory for the trace&apos;s sample buffers.</translation></message>
</context>
</TS>
