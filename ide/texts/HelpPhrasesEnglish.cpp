// The English help texts of the BASIC editor, in the order they are registered.
#include "ide/texts/HelpPhraseTable.h"

namespace kq {

// Both English rows of "On " carry it, and so does the first Korean one.
const char kOnHelpEnglish[] = "On InterruptName Gosub Label\r\n"
                              "   Int0, Int1, Int2, Int3, ...Intx\r\n"
                              "   Recv0, Recv1, ...Recvx\r\n"
                              "   Timer(Interval)\r\n"
                              "   Ladderint\r\n"
                              "   Pad ";

namespace {

// Lines: syntax, parameters, example, an empty line, description. A command that the compiler
// does not translate says so instead of showing an example.
const HelpPhraseRow kEnglish[] = {
    {"Framread(", "Framread\r\n"
                  "\r\n"
                  "Not accepted by the BASIC compiler of this version."},
    {"Framwrite ", "Framwrite\r\n"
                   "\r\n"
                   "Not accepted by the BASIC compiler of this version."},
    {"Rtcread(", "Rtcread\r\n"
                 "\r\n"
                 "Not accepted by the BASIC compiler of this version."},
    {"Rtcwrite ", "Rtcwrite\r\n"
                  "\r\n"
                  "Not accepted by the BASIC compiler of this version."},
    {"Adin(", "Adin( channel )\r\n"
              "    channel : ADC channel number (Not I/O pin number)\r\n"
              "    ex) Result = Adin(0)  ' <--Read ADC channel 0\r\n"
              "\r\n"
              "    ADIN() reads the analog signal value and store the result in a variable."},
    {"Alias ", "ALIAS  Registername = AliasName\r\n"
               "    Registername : Register name such as P0, M0, T0 (Do not use D area)\r\n"
               "    AliasName : An Alias for the Register chosen (up to 32 character)\r\n"
               "    ex) Alias M0 = MotorStatus\r\n"
               "\r\n"
               "Aliases may be made up for Registers like P0, M0, C0.  With Aliases, the user will be able "
               "to write more clear and easy-to-read code."},
    {"Bcd2bin(", "Bcd2bin\r\n"
                 "\r\n"
                 "Not accepted by the BASIC compiler of this version."},
    {"Bclr ", "Bclr channel, buffer\r\n"
              "    channel : RS232 channel (0 to 3)\r\n"
              "    buffer : 0=receive buffer, 1=send buffer\r\n"
              "    ex) Bclr 1, 0\r\n"
              "\r\n"
              "Empties the buffer."},
    {"Beep ", "Beep\r\n"
              "\r\n"
              "Not accepted by the BASIC compiler of this version."},
    {"Bfree(", "Bfree( channel, buffer )\r\n"
               "    channel : RS232 channel (0 to 3)\r\n"
               "    buffer : 0=receive buffer, 1=send buffer\r\n"
               "    ex) A = Bfree(1, 1)\r\n"
               "\r\n"
               "Returns the number of free bytes in the buffer."},
    {"Bin2bcd(", "Bin2bcd\r\n"
                 "\r\n"
                 "Not accepted by the BASIC compiler of this version."},
    {"Blen(", "Blen( channel, buffer )\r\n"
              "    channel : RS232 channel (0 to 3)\r\n"
              "    buffer : 0=receive buffer, 1=send buffer\r\n"
              "    ex) A = Blen(1, 0)  ' <--bytes received on channel 1\r\n"
              "\r\n"
              "Returns the number of bytes waiting in the buffer."},
    {"Bytein(", "Bytein( portblock )\r\n"
                "    portblock : I/O Port Block Number (0 to 15)\r\n"
                "    ex) A = Bytein(1)  ' <--Read ports 8 to 15\r\n"
                "\r\n"
                "Reads the 8 ports of a Port Block at once."},
    {"Byteout ", "Byteout  portblock, value\r\n"
                 "    portblock : I/O Port Block Number. (0 to 15)\r\n"
                 "    value : Value to be outputted between 0 and 255.\r\n"
                 "    ex) Byteout 1,255 ' <--Ports 8 through 15 are set to HIGH.\r\n"
                 "\r\n"
                 "Output the value to a Port Block.  8 I/O Ports are collectively called as a Port Block.\r\n"
                 "Port 0 to 7 is Block 0 and Port 8 to 15 is Block 1."},
    {"Checkbf(", "Checkbf( channel )\r\n"
                 "    channel : RS232 channel (0 to 3)\r\n"
                 "    ex) A = Checkbf(1)\r\n"
                 "\r\n"
                 "Returns the first byte of the receive buffer without taking it out."},
    {"Compare ", "Compare channel, value, port, state\r\n"
                 "    channel : counter channel (0 to 1)\r\n"
                 "    value : count to compare with\r\n"
                 "    port : output port\r\n"
                 "    state : 0=LOW, 1=HIGH\r\n"
                 "    ex) Compare 0, 1000, 8, 1\r\n"
                 "\r\n"
                 "The port goes to the state when the counter reaches the value."},
    {"Count(", "Count( channel )\r\n"
               "    channel : counter channel (0 to 1)\r\n"
               "    ex) L = Count(0)\r\n"
               "\r\n"
               "Returns the pulse count of the high-speed counter input."},
    {"Countreset ", "Countreset channel\r\n"
                    "    channel : counter channel (0 to 1)\r\n"
                    "    ex) Countreset 0\r\n"
                    "\r\n"
                    "Sets the counter of the channel to 0."},
    {"Dcd(", "Dcd( bitNumber )\r\n"
             "    bitNumber : 0 to 31\r\n"
             "    ex) L = Dcd(3)  ' <--L = 8\r\n"
             "\r\n"
             "Returns a value with only the given bit set."},
    {"Debug ", "Debug value, value, ...\r\n"
               "    value : string, variable, Dec(value), Hex(value), Cr\r\n"
               "    ex) Debug \"A=\", Dec(A), Cr\r\n"
               "\r\n"
               "Sends the values to the debug terminal of the IDE (see Set debug)."},
    {"Decr ", "Decr variable\r\n"
              "    ex) Decr A\r\n"
              "\r\n"
              "Decreases the variable by 1."},
    {"Delay ", "Delay\r\n"
               "\r\n"
               "Not accepted by the BASIC compiler of this version."},
    {"Dtzero ", "Dtzero variable\r\n"
                "    ex) Dtzero A\r\n"
                "\r\n"
                "Decreases the variable by 1, but not below 0."},
    {"Eeread(", "Eeread( address, bytes )\r\n"
                "    address : EEPROM address\r\n"
                "    bytes : number of bytes to read (1 to 4)\r\n"
                "    ex) L = Eeread(0, 2)\r\n"
                "\r\n"
                "Reads a value from the EEPROM of the module."},
    {"Eadin(", "Eadin( channel )\r\n"
               "    channel : ADC channel number (Not I/O pin number)\r\n"
               "    ex) Result = Eadin(0)\r\n"
               "\r\n"
               "Reads the analog value of the channel with the extended converter."},
    {"Eewrite ", "Eewrite\r\n"
                 "\r\n"
                 "Not accepted by the BASIC compiler of this version."},
    {"Ekeypad(", "Ekeypad( port )\r\n"
                 "    port : Port Block of the keypad rows; the columns are on the next block\r\n"
                 "    ex) A = Ekeypad(0)\r\n"
                 "\r\n"
                 "Returns the key (0 to 31) pressed on a 4 x 8 keypad, 32 when no key is down."},
    {"Freepin ", "Freepin port\r\n"
                 "    port : I/O port number (constant)\r\n"
                 "    ex) Freepin 3\r\n"
                 "\r\n"
                 "Releases the port so that the ladder can use it."},
    {"Freqout ", "Freqout channel, frequency\r\n"
                 "    channel : PWM channel\r\n"
                 "    frequency : value of the frequency (0 stops)\r\n"
                 "    ex) Freqout 0, 1000\r\n"
                 "\r\n"
                 "Outputs a square wave on the PWM port."},
    {"Get(", "Get( channel, bytes )\r\n"
             "    channel : RS232 channel (0 to 3)\r\n"
             "    bytes : number of bytes to take (1 to 4)\r\n"
             "    ex) A = Get(1, 1)\r\n"
             "\r\n"
             "Takes data out of the receive buffer."},
    {"Getcrc ", "Getcrc variable, address, length\r\n"
                "    variable : variable for the CRC\r\n"
                "    address : RAM address of the data\r\n"
                "    length : number of bytes\r\n"
                "    ex) Getcrc A, Memadr(S), 10\r\n"
                "\r\n"
                "Computes the CRC16 of a memory area."},
    {"Getstr(", "Getstr( channel, length )\r\n"
                "    channel : RS232 channel (0 to 3)\r\n"
                "    length : number of characters\r\n"
                "    ex) S = Getstr(1, 10)\r\n"
                "\r\n"
                "Takes a string out of the receive buffer."},
    {"Getstr2(", "Getstr2( channel, length, stopCode )\r\n"
                 "    channel : RS232 channel (0 to 3)\r\n"
                 "    length : largest number of characters\r\n"
                 "    stopCode : character code that ends the string\r\n"
                 "    ex) S = Getstr2(1, 20, 13)\r\n"
                 "\r\n"
                 "Takes a string out of the receive buffer up to the stop code."},
    {"Geta ", "Geta channel, arrayVariable, bytes\r\n"
              "    channel : RS232 channel (0 to 3)\r\n"
              "    bytes : number of bytes\r\n"
              "    ex) Geta 1, A, 2\r\n"
              "\r\n"
              "Takes bytes of the receive buffer into the variable."},
    {"Geta2 ", "Geta2 channel, arrayVariable, bytes, timeout\r\n"
               "    channel : RS232 channel (0 to 3)\r\n"
               "    bytes : number of bytes\r\n"
               "    timeout : waiting time\r\n"
               "    ex) Geta2 1, A, 2, 100\r\n"
               "\r\n"
               "Geta that waits for the bytes up to the timeout."},
    {"Hread(", "Hread( address, bytes )\r\n"
               "    address : heap memory address\r\n"
               "    bytes : number of bytes (1 to 4)\r\n"
               "    ex) L = Hread(0, 2)\r\n"
               "\r\n"
               "Reads a value from the heap memory."},
    {"Hwrite ", "Hwrite address, value, bytes\r\n"
                "    address : heap memory address\r\n"
                "    bytes : number of bytes (1 to 4)\r\n"
                "    ex) Hwrite 0, A, 2\r\n"
                "\r\n"
                "Writes a value to the heap memory."},
    {"Heap(", "Heap( address )\r\n"
              "    address : heap memory address\r\n"
              "    ex) A = Heap(10)\r\n"
              "\r\n"
              "Reads one byte of the heap memory."},
    {"Heapw ", "Heapw address, value\r\n"
               "    address : heap memory address\r\n"
               "    ex) Heapw 10, A\r\n"
               "\r\n"
               "Writes one byte to the heap memory."},
    {"High ", "High port\r\n"
              "    port : I/O port number\r\n"
              "    ex) High 8\r\n"
              "\r\n"
              "Sets the port to output and HIGH."},
    {"I2cread(", "I2cread( ack )\r\n"
                 "    ack : 0=send ACK after the byte\r\n"
                 "    ex) A = I2cread(0)\r\n"
                 "\r\n"
                 "Reads one byte from the I2C bus."},
    {"I2creadna(", "I2creadna( dummy )\r\n"
                   "    dummy : any value\r\n"
                   "    ex) A = I2creadna(0)\r\n"
                   "\r\n"
                   "Reads the last byte from the I2C bus without ACK."},
    {"I2cwrite(", "I2cwrite( data )\r\n"
                  "    data : byte to send (0 to 255)\r\n"
                  "    ex) A = I2cwrite(&HA0)\r\n"
                  "\r\n"
                  "Sends one byte on the I2C bus and returns the ACK of the slave."},
    {"In(", "In( port )\r\n"
            "    port : I/O port number\r\n"
            "    ex) A = In(0)\r\n"
            "\r\n"
            "Reads the state (0 or 1) of an input port."},
    {"Incr ", "Incr variable\r\n"
              "    ex) Incr A\r\n"
              "\r\n"
              "Increases the variable by 1."},
    {"Input ", "Input port\r\n"
               "    port : I/O port number\r\n"
               "    ex) Input 0\r\n"
               "\r\n"
               "Sets the port to input."},
    {"Keyin(", "Keyin\r\n"
               "\r\n"
               "Not accepted by the BASIC compiler of this version."},
    {"Keyinh(", "Keyinh\r\n"
                "\r\n"
                "Not accepted by the BASIC compiler of this version."},
    {"Keypad(", "Keypad( port )\r\n"
                "    port : Port Block of the 4 x 4 keypad\r\n"
                "    ex) A = Keypad(0)\r\n"
                "\r\n"
                "Returns the key (0 to 15) pressed on a 4 x 4 keypad, 16 when no key is down."},
    {"Low ", "Low port\r\n"
             "    port : I/O port number\r\n"
             "    ex) Low 8\r\n"
             "\r\n"
             "Sets the port to output and LOW."},
    {"Memadr(", "Memadr( variable )\r\n"
                "    variable : variable name\r\n"
                "    ex) A = Memadr(B)\r\n"
                "\r\n"
                "Returns the RAM address of the variable."},
    {"Ncd(", "Ncd( value )\r\n"
             "    value : 0 to &HFFFFFFFF\r\n"
             "    ex) L = Ncd(8)  ' <--L = 3\r\n"
             "\r\n"
             "Returns the number of the highest bit that is 1."},
    {"On ", kOnHelpEnglish},
    {"Opencom ", "Opencom channel, baudrate, protocol, recvsize, sendsize\r\n"
                 "    channel : RS232 Channel (0 to 3)\r\n"
                 "    protocol : 3=8N1, 2=7N1, &H19=8E1, &H27=8O1, &H18=7E1, &H26=7O1\r\n"
                 "    recvsize, sendsize : buffer size (30 to 1023)\r\n"
                 "    ex) Opencom 1, 19200, 3, 100, 100\r\n"
                 "\r\n"
                 "Opens a serial channel; once per channel."},
    {"Out ", "Out port, value\r\n"
             "    port : I/O port number\r\n"
             "    value : 0 or 1\r\n"
             "    ex) Out 8, 1\r\n"
             "\r\n"
             "Outputs 0 or 1 on the port."},
    {"Output ", "Output port\r\n"
                "    port : I/O port number\r\n"
                "    ex) Output 8\r\n"
                "\r\n"
                "Sets the port to output."},
    {"Outstat(", "Outstat( port )\r\n"
                 "    port : I/O port number\r\n"
                 "    ex) A = Outstat(0)\r\n"
                 "\r\n"
                 "Returns the state that the output latch of the port holds."},
    {"Peek(", "Peek( address, bytes )\r\n"
              "    address : RAM address\r\n"
              "    bytes : number of bytes (1 to 4)\r\n"
              "    ex) L = Peek(100, 1)\r\n"
              "\r\n"
              "Reads a value from the RAM."},
    {"Poke ", "Poke address, value, bytes\r\n"
              "    address : RAM address\r\n"
              "    bytes : number of bytes (1 to 4)\r\n"
              "    ex) Poke 100, A, 1\r\n"
              "\r\n"
              "Writes a value to the RAM."},
    {"Pulsout ", "Pulsout\r\n"
                 "\r\n"
                 "Not accepted by the BASIC compiler of this version."},
    {"Put ", "Put channel, value, bytes\r\n"
             "    channel : RS232 channel (0 to 3)\r\n"
             "    bytes : number of bytes (1 to 4)\r\n"
             "    ex) Put 1, A, 1\r\n"
             "\r\n"
             "Puts a value into the send buffer."},
    {"Putstr ", "Putstr channel, value, ...\r\n"
                "    channel : RS232 channel (0 to 3), constant only\r\n"
                "    ex) Putstr 1, \"Hello\", Cr\r\n"
                "\r\n"
                "Puts strings and values into the send buffer."},
    {"Puta ", "Puta channel, arrayVariable, bytes\r\n"
              "    channel : RS232 channel (0 to 3)\r\n"
              "    bytes : number of bytes\r\n"
              "    ex) Puta 1, A, 2\r\n"
              "\r\n"
              "Puts the bytes of the variable into the send buffer."},
    {"Puta2 ", "Puta2 channel, arrayVariable, start, bytes\r\n"
               "    channel : RS232 channel (0 to 3)\r\n"
               "    start : first byte\r\n"
               "    bytes : number of bytes\r\n"
               "    ex) Puta2 1, A, 0, 2\r\n"
               "\r\n"
               "Puts part of the variable into the send buffer."},
    {"Pwm ", "Pwm channel, duty, period\r\n"
             "    channel : PWM channel\r\n"
             "    duty : 0 to 255\r\n"
             "    period : period code\r\n"
             "    ex) Pwm 0, 128, 1\r\n"
             "\r\n"
             "Starts the PWM output of the channel."},
    {"Pwmoff ", "Pwmoff channel\r\n"
                "    channel : PWM channel\r\n"
                "    ex) Pwmoff 0\r\n"
                "\r\n"
                "Stops the PWM output of the channel."},
    {"Reverse ", "Reverse port\r\n"
                 "    port : I/O port number\r\n"
                 "    ex) Reverse 8\r\n"
                 "\r\n"
                 "Inverts the output of the port."},
    {"Rnd(", "Rnd( seed )\r\n"
             "    seed : 0 to 255\r\n"
             "    ex) A = Rnd(0)\r\n"
             "\r\n"
             "Returns a random number."},
    {"Set debug", "Set debug [on/off]\r\n"
                  "\r\n"
                  "Debug statements after Set debug off are left out of the program."},
    {"Set display", "Set display type, method, baudrate, buffersize\r\n"
                    "    method : 0 to 3 (1 to 3 serial channel)\r\n"
                    "    buffersize : 0 to 511\r\n"
                    "    ex) Set display 2, 0, 0, 50\r\n"
                    "\r\n"
                    "Declares the display; once per program."},
    {"Set Uif ", "Set Uif type, method\r\n"
                 "    method : 1 to 3\r\n"
                 "    ex) Set Uif 2, 1\r\n"
                 "\r\n"
                 "Declares the user-interface panel."},
    {"Set i2c ", "Set i2c dataPin, clockPin\r\n"
                 "    ex) Set i2c 8, 9\r\n"
                 "\r\n"
                 "Chooses the ports of the I2C bus."},
    {"Set spi ", "Set spi sck, mosi, miso, mode\r\n"
                 "    ex) Set spi 8, 9, 10, 0\r\n"
                 "\r\n"
                 "Chooses the ports and mode of the SPI bus."},
    {"Set ladder ", "Set ladder [on/off]\r\n"
                    "\r\n"
                    "Switches the ladder scan on or off."},
    {"Set modbus ", "Set modbus mode, slaveAddress, interval\r\n"
                    "    mode : 0=ASCII, 1=RTU\r\n"
                    "    interval : optional, 1 to 255\r\n"
                    "    ex) Set modbus 1, 1\r\n"
                    "\r\n"
                    "Answers MODBUS requests on channel 1 (open it with Opencom first)."},
    {"Set outonly ", "Set outonly [on/off]\r\n"
                     "\r\n"
                     "Keeps the output ports in output mode."},
    {"Set pad ", "Set pad mode, packetsize, buffersize\r\n"
                 "    mode : 0 to &H3F\r\n"
                 "    packetsize : 1 to 255\r\n"
                 "    buffersize : 30 to 1023\r\n"
                 "    ex) Set pad 0, 4, 30\r\n"
                 "\r\n"
                 "Starts the pad receiver; once per program."},
    {"Set Rs232 ",
     "Set rs232 channel, baudrate, protocol\r\n"
     "    channel : RS232 Channel (0 to 3)\r\n"
     "    baudrate : Constant only (300 to 230400)\r\n"
     "    protocol : Protocol (Constant only) 3=8N1, 2=7N1, 0X19=8E1, 0X27=8O1, 0X18=7E1, 0X26=7O1\r\n"
     "    ex) Set rs232 1, 19200, 3 \r\n"
     "\r\n"
     "You can only use Opencom command once to open a serial port.  \r\n"
     "In order to change the baudrate and protocol,the Set Rs232 command can be used."},
    {"Set Rs485 ", "Set rs485 channel, port\r\n"
                   "    port : port that switches the RS485 driver\r\n"
                   "    ex) Set rs485 1, 8\r\n"
                   "\r\n"
                   "Uses the channel (opened with Opencom) as RS485."},
    {"Set until ", "Set until channel, length, stopChar, check\r\n"
                   "    stopChar : optional: code or \"character\"\r\n"
                   "    check : optional: 0=check stop character, 1=no check\r\n"
                   "    ex) Set until 1, 50, 13\r\n"
                   "\r\n"
                   "Makes the receive interrupt wait for a packet."},
    {"Set int", "Set intx mode\r\n"
                "    intx : int0, int1, int2, int3\r\n"
                "    mode : 0=falling, 1=rising, 2=both\r\n"
                "    ex) Set int0 1\r\n"
                "\r\n"
                "Chooses the edge of the external interrupt."},
    {"Set onglobal ", "Set onglobal [on/off]\r\n"
                      "    ex) Set onglobal on\r\n"
                      "\r\n"
                      "Enables or disables all interrupts."},
    {"Set onint", "Set onintx [on/off]\r\n"
                  "    intx : int0, int1, int2, int3\r\n"
                  "    ex) Set onint0 on   ' <--int0 interrupt enabled"},
    {"Set onladderint ", "Set onladderint [on/off]\r\n"
                         "    ex) Set onladderint on\r\n"
                         "\r\n"
                         "Enables or disables the ladder interrupt."},
    {"Set onpad ", "Set onpad [on/off]\r\n"
                   "    ex) Set onpad on\r\n"
                   "\r\n"
                   "Enables or disables the pad interrupt."},
    {"Set onrecv", "Set onrecvx [on/off]\r\n"
                   "    recvx : recv0, recv1, recv2, recv3\r\n"
                   "    ex) Set onrecv1 on\r\n"
                   "\r\n"
                   "Enables or disables the receive interrupt of the channel."},
    {"Set ontimer ", "Set ontimer [on/off]\r\n"
                     "    ex) Set ontimer on\r\n"
                     "\r\n"
                     "Enables or disables the timer interrupt."},
    {"Shiftin(", "Shiftin( clockPin, dataPin, mode, bits )\r\n"
                 "    clockPin : I/O port of the clock\r\n"
                 "    dataPin : I/O port of the data\r\n"
                 "    mode : 0=MSB first, 1=LSB first\r\n"
                 "    bits : 1 to 16\r\n"
                 "    ex) A = Shiftin(0, 1, 0, 8)\r\n"
                 "\r\n"
                 "Reads serial data with a clock pulse for every bit."},
    {"Shiftout ", "Shiftout clockPin, dataPin, mode, value, bits\r\n"
                  "    mode : 0=MSB first, 1=LSB first\r\n"
                  "    bits : 1 to 16\r\n"
                  "    ex) Shiftout 0, 1, 0, A, 8\r\n"
                  "\r\n"
                  "Sends serial data with a clock pulse for every bit."},
    {"Spi(", "Spi( data, bits )\r\n"
             "    data : value to send\r\n"
             "    bits : 8 or 16\r\n"
             "    ex) A = Spi(&H55, 8)\r\n"
             "\r\n"
             "Sends data on the SPI pins and returns what came back."},
    {"Sys(", "Sys( number )\r\n"
             "    number : system variable number\r\n"
             "    ex) L = Sys(0)\r\n"
             "\r\n"
             "Reads a system variable of the module."},
    {"Tadin(", "Tadin\r\n"
               "\r\n"
               "Not accepted by the BASIC compiler of this version."},
    {"Time(", "Time( address )\r\n"
              "    address : 0=second, 1=minute, 2=hour, 3=day, 4=month, 5=year, 6=weekday\r\n"
              "    ex) A = Time(2)  ' <--hour\r\n"
              "\r\n"
              "Reads the real-time clock of the module."},
    {"Timeset ", "Timeset address, value\r\n"
                 "    address : 0=second, 1=minute, 2=hour, 3=day, 4=month, 5=year, 6=weekday\r\n"
                 "    ex) Timeset 2, 12\r\n"
                 "\r\n"
                 "Sets the real-time clock of the module."},
    {"Udelay ", "Udelay time\r\n"
                "    time : delay time (short, in microsecond steps)\r\n"
                "    ex) Udelay 100\r\n"
                "\r\n"
                "Waits a short time."},
    {"Usepin ", "Usepin port, In/Out, AliasName\r\n"
                "    port : I/O port number (constant)\r\n"
                "    AliasName : optional: name of the port\r\n"
                "    ex) Usepin 0, In, StartButton\r\n"
                "\r\n"
                "Declares the direction of a port used by BASIC and gives it a name."},
    {"Utmax ", "Utmax variable\r\n"
               "    ex) Utmax A\r\n"
               "\r\n"
               "Increases the variable by 1, but not above its largest value."},
    {"Waittx ", "Waittx channel\r\n"
                "    channel : RS232 channel (0 to 3)\r\n"
                "    ex) Waittx 1\r\n"
                "\r\n"
                "Waits until the send buffer is empty."},
    {"Wait ", "Wait time\r\n"
              "    time : delay time in milliseconds\r\n"
              "    ex) Wait 100\r\n"
              "\r\n"
              "Waits for the time."},
    {"Locate ", "Locate x, y\r\n"
                "    x, y : column and line of the character display\r\n"
                "    ex) Locate 0, 1\r\n"
                "\r\n"
                "Moves the cursor of the character display."},
    {"Layer ", "Layer layer1, layer2, layer3"},
    {"Glayer ", "Glayer layer"},
    {"Overlay ", "Overlay mode"},
    {"Wmode ", "Wmode mode"},
    {"Font ", "Font size, kind"},
    {"Style ", "Style width, height, reverse"},
    {"Cmode ", "Cmode mode"},
    {"Line ", "Line X1, Y1, X2, Y2"},
    {"Lineto ", "Lineto X, Y"},
    {"Box ", "Box X1, Y1, X2, Y2"},
    {"Boxfill ", "Boxfill X1, Y1, X2, Y2, mode"},
    {"Circle ", "Circle X, Y, R"},
    {"Circlefill ", "Circlefill X, Y, R"},
    {"Ellipse ", "Ellipse X, Y, Rx, Ry"},
    {"Elfill ", "Elfill X, Y, Rx, Ry"},
    {"Glocate ", "Glocate X, Y"},
    {"Offset ", "Offset X, Y"},
    {"Pset ", "Pset X, Y"},
    {"Linestyle ", "Linestyle style"},
    {"Dotsize ", "Dotsize width, height"},
    {"Paint ", "Paint X, Y"},
    {"Arc ", "Arc X, Y, R, start, end"},
    {"Defchr ", "Defchr code, data1, data2, ... data32"},
    {"Gpush ", "Gpush X1, Y1, X2, Y2, layer"},
    {"Gpop ", "Gpop X, Y, layer, mode"},
    {"Gpaste ", "Gpaste X, Y, layer, mode"},
    {"Hpush ", "Hpush X1, Y1, X2, Y2, layer"},
    {"Hpop ", "Hpop X, Y, layer"},
    {"Wsgdec ", "Wsgdec slaveadr, value\r\n"
                "    slaveadr : WSG Slave Address\r\n"
                "    ex) Wsgdec 0, A\r\n"
                "\r\n"
                "Shows the value in decimal on the WSG module."},
    {"Wsghex ", "Wsghex slaveadr, value\r\n"
                "    slaveadr : WSG Slave Address\r\n"
                "    ex) Wsghex 0, A\r\n"
                "\r\n"
                "Shows the value in hexadecimal on the WSG module."},
    {"Wsgnput ", "Wsgnput slaveadr, digit, Data\r\n"
                 "    slaveadr : WSG Slave Address   \r\n"
                 "    digit : position (0 to 3) \r\n"
                 "    data : variable or constant (ASCII code 0x30 to 0x39, 0x41 to 0x46)\r\n"
                 "    ex) Wsgnput 0,0,&h41  ' <--Print A to wsg module."},
    {"Wsgxput ", "Wsgxput\r\n"
                 "\r\n"
                 "Not accepted by the BASIC compiler of this version."},
    {"Const byte ", "Const Byte name = value"},
    {"Const integer ", "Const Integer name = value"},
    {"Const long ", "Const Long name = value"},
    {"Const single ", "Const Single name = value"},
    {"Const string ", "Const String name = value"},
    {"Dim ", "Dim name As Type\r\n"
             "    Type : Byte, Integer, Long, Single, String * n\r\n"
             "    ex) Dim Counter As Integer\r\n"
             "\r\n"
             "Declares a variable."},
    {"For ", "For variable = start To end [Step n] ... Next"},
    {"Dp(", "Dp( value, digits, zero )\r\n"
            "    digits, zero : optional: number of digits, 1=fill with 0\r\n"
            "    ex) S = Dp(A, 4, 1)\r\n"
            "\r\n"
            "Value as decimal text"},
    {"Hp(", "Hp( value, digits, zero )\r\n"
            "    digits, zero : optional: number of digits, 1=fill with 0\r\n"
            "    ex) S = Hp(A, 4, 1)\r\n"
            "\r\n"
            "Value as hexadecimal text"},
    {"Fp(", "Fp( value, whole, fraction )\r\n"
            "    whole, fraction : optional: digits before and after the point\r\n"
            "    ex) S = Fp(F, 3, 2)"},
    {"Left(", "Left(StringVariable, Length)\r\n"
              "    ex) S = Left(S, 3)"},
    {"Right(", "Right(StringVariable, Length)\r\n"
               "    ex) S = Right(S, 3)"},
    {"Mid(", "Mid(StringVariable, position, Length)\r\n"
             "    position : 1 to n"},
    {"String(", "String(Length, CharacterCode)\r\n"
                "    ex) S = String(5, 65)"},
    {"Spc(", "Spc(Length)\r\n"
             "    ex) S = Spc(4)"},
    {"Ltrim(", "Ltrim(StringVariable)\r\n"
               "    ex) S = Ltrim(S)"},
    {"Rtrim(", "Rtrim(StringVariable)\r\n"
               "    ex) S = Rtrim(S)"},
    {"Val(", "Val(StringVariable)\r\n"
             "    ex) L = Val(S)"},
    {"Valsng(", "Valsng(StringVariable)\r\n"
                "    ex) F = Valsng(S)"},
    {"Valhex(", "Valhex(StringVariable)\r\n"
                "    ex) L = Valhex(S)"},
    {"Asc(", "Asc(StringVariable)\r\n"
             "    ex) A = Asc(S)"},
    {"Chr(", "Chr(CharacterCode)\r\n"
             "    ex) S = Chr(65)"},
    {"#include ", "#include \"Filename\"\r\n"
                  "    ex) #include \"Setup.bas\"\r\n"
                  "\r\n"
                  "Inserts the file at this place of the program."},
    {"On ", kOnHelpEnglish},
    {"Steppulse ", "Steppulse channel, port, frequency, count\r\n"
                   "    channel : step output channel\r\n"
                   "    count : number of pulses\r\n"
                   "    ex) Steppulse 0, 10, 1000, 200\r\n"
                   "\r\n"
                   "Outputs a number of pulses at a fixed frequency."},
    {"Stepaccel", "Stepaccel channel, port, startFreq, maxFreq, accel, count\r\n"
                  "    accel : acceleration steps\r\n"
                  "    count : number of pulses\r\n"
                  "    ex) Stepaccel 0, 10, 100, 1000, 10, 500\r\n"
                  "\r\n"
                  "Outputs pulses that speed up and slow down."},
    {"Clcdout ", "Clcdout value, value, ...\r\n"
                 "    value : byte for the character display\r\n"
                 "    ex) Clcdout &H1B, 1\r\n"
                 "\r\n"
                 "Sends bytes to the character display."},
    {"QNrelay ", "QNrelay\r\n"
                 "\r\n"
                 "Not accepted by the BASIC compiler of this version."},
    {"QNsource ", "QNsource\r\n"
                  "\r\n"
                  "Not accepted by the BASIC compiler of this version."},
    {"QNsink ", "QNsink\r\n"
                "\r\n"
                "Not accepted by the BASIC compiler of this version."},
    {"QNdaoutv ", "QNdaoutv\r\n"
                  "\r\n"
                  "Not accepted by the BASIC compiler of this version."},
    {"QNdaouta ", "QNdaouta\r\n"
                  "\r\n"
                  "Not accepted by the BASIC compiler of this version."},
    {"QNin(", "QNin( id, portNumber)\r\n"
              "    id : ID of module\r\n"
              "    portNumber : port number (0 to 7)\r\n"
              "    return 0 or 1, If can not found module, return 2.\r\n"
              "\r\n"
              "Not accepted by the BASIC compiler of this version."},
    {"QNthin(", "QNthin\r\n"
                "\r\n"
                "Not accepted by the BASIC compiler of this version."},
    {"QNadin(", "QNadin\r\n"
                "\r\n"
                "Not accepted by the BASIC compiler of this version."},
    {"QNhadin(", "QNhadin\r\n"
                 "\r\n"
                 "Not accepted by the BASIC compiler of this version."},
    {"Qv2721contrast ", "Qv2721contrast\r\n"
                        "\r\n"
                        "Not accepted by the BASIC compiler of this version."},
    {"Qv28contrast ", "Qv28contrast value\r\n"
                      "    Set QV2820 Contrast.\r\n"
                      "\r\n"
                      "Not accepted by the BASIC compiler of this version."},
    {"GetNtcTemp(", "GetNtcTemp\r\n"
                    "\r\n"
                    "Not accepted by the BASIC compiler of this version."},
};

} // namespace

// Hands out a view of the table, not a copy: the rows and the texts they point to have static
// storage, so the span and its pointers stay valid for the whole run and the caller frees nothing.
// The rows hold only addresses of constant text, so the table is ready even for a caller that runs
// during static initialisation. Rows come in table order, and a phrase may occur twice: "On " has
// two rows, both pointing at kOnHelpEnglish, so code that walks the span must not take phrases as
// unique keys.
std::span<const HelpPhraseRow> HelpPhraseTable::English() {
    // The span takes its length from the array type, so a row added to or removed from kEnglish
    // changes the size with no count to update and no end marker row. This works only while
    // kEnglish is a real array; as a bare pointer it would lose its length and not convert.
    return kEnglish;
}

} // namespace kq
