// The Korean help texts of the BASIC editor, in the order they are registered.
#include "ide/texts/HelpPhraseTable.h"

namespace kq {

namespace {

// Lines: syntax, parameters, example, an empty line, description. A command that the compiler
// does not translate says so instead of showing an example.
const HelpPhraseRow kKorean[] = {
    {"Adin(", "Adin( channel )\r\n"
              "    channel : ADC 채널번호 (I/O 핀번호가 아님)\r\n"
              "\r\n"
              "    예) Result = Adin(0)  ' <--ADC 채널 0\r\n"
              "\r\n"
              "AD변환 결과를 해당변수에 저장합니다."},
    {"Alias ", "ALIAS  Registername = AliasName\r\n"
               "    Registername : P0, M0, T0 같은 레지스터 이름 (D 영역은 사용불가)\r\n"
               "    AliasName : 레지스터에 붙일 별명 (32자까지)\r\n"
               "\r\n"
               "    예) Alias M0 = MotorStatus\r\n"
               "\r\n"
               "P0, M0, C0 같은 레지스터에 별명을 붙여 읽기 쉬운 프로그램을 만들 수 있습니다."},
    {"Bcd2bin(", "Bcd2bin\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Bclr ", "Bclr channel, buffer\r\n"
              "    channel : RS232 채널 (0 to 3)\r\n"
              "    buffer : 0=수신버퍼, 1=송신버퍼\r\n"
              "\r\n"
              "    예) Bclr 1, 0\r\n"
              "\r\n"
              "버퍼를 비웁니다."},
    {"Beep ", "Beep\r\n"
              "\r\n"
              "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Bfree(", "Bfree( channel, buffer )\r\n"
               "    channel : RS232 채널 (0 to 3)\r\n"
               "    buffer : 0=수신버퍼, 1=송신버퍼\r\n"
               "    예) A = Bfree(1, 1)\r\n"
               "\r\n"
               "버퍼의 남은 공간(바이트 수)을 돌려줍니다."},
    {"Bin2bcd(", "Bin2bcd\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Blen(", "Blen( channel, buffer )\r\n"
              "    channel : RS232 채널 (0 to 3)\r\n"
              "    buffer : 0=수신버퍼, 1=송신버퍼\r\n"
              "    예) A = Blen(1, 0)  ' <--bytes received on channel 1\r\n"
              "\r\n"
              "버퍼에 들어있는 데이터의 바이트 수를 돌려줍니다."},
    {"Bmp ", "Bmp X, Y, number, layer\r\n"
             "    number : 모듈에 저장된 BMP 번호\r\n"
             "    예) Bmp 0, 0, 1, 1\r\n"
             "\r\n"
             "저장된 BMP 그림을 화면에 표시합니다."},
    {"Bytein(", "Bytein( portblock )\r\n"
                "    portblock : I/O 포트 블록 번호 (0 to 15)\r\n"
                "    예) A = Bytein(1)  ' <--Read ports 8 to 15\r\n"
                "\r\n"
                "포트 블록의 8개 포트를 한번에 읽습니다."},
    {"Byteout ", "Byteout  portblock, value\r\n"
                 "    portblock : I/O 포트 블록 번호. (0 to 15)\r\n"
                 "    value : 출력할 값 (0 to 255)\r\n"
                 "    예) Byteout 1,255 ' <--포트 8 부터 15까지 HIGH\r\n"
                 "\r\n"
                 "포트 블록에 값을 출력합니다. 8개의 I/O 포트를 묶어 포트 블록이라고 합니다.\r\n"
                 "포트 0 부터 7이 블록 0, 포트 8 부터 15가 블록 1입니다."},
    {"Checkbf(", "Checkbf( channel )\r\n"
                 "    channel : RS232 채널 (0 to 3)\r\n"
                 "    예) A = Checkbf(1)\r\n"
                 "\r\n"
                 "수신버퍼의 첫 바이트를 꺼내지 않고 읽어 돌려줍니다."},
    {"Compare ", "Compare channel, value, port, state\r\n"
                 "    channel : 카운터 채널 (0 to 1)\r\n"
                 "    value : 비교할 카운트 값\r\n"
                 "    port : 출력 포트\r\n"
                 "    state : 0=LOW, 1=HIGH\r\n"
                 "    예) Compare 0, 1000, 8, 1\r\n"
                 "\r\n"
                 "카운터 값이 value에 이르면 포트를 state로 바꿉니다."},
    {"Count(", "Count( channel )\r\n"
               "    channel : 카운터 채널 (0 to 1)\r\n"
               "    예) L = Count(0)\r\n"
               "\r\n"
               "고속 카운터 입력의 펄스 수를 돌려줍니다."},
    {"Countreset ", "Countreset channel\r\n"
                    "    channel : 카운터 채널 (0 to 1)\r\n"
                    "    예) Countreset 0\r\n"
                    "\r\n"
                    "해당 채널의 카운터를 0으로 만듭니다."},
    {"Crc ", "Crc\r\n"
             "\r\n"
             "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Dcd(", "Dcd( bitNumber )\r\n"
             "    bitNumber : 0 to 31\r\n"
             "    예) L = Dcd(3)  ' <--L = 8\r\n"
             "\r\n"
             "해당 비트만 1인 값을 돌려줍니다."},
    {"Debug ", "Debug value, value, ...\r\n"
               "    value : 문자열, 변수, Dec(값), Hex(값), Cr\r\n"
               "    예) Debug \"A=\", Dec(A), Cr\r\n"
               "\r\n"
               "디버그 터미널로 값을 보냅니다 (Set debug 참조)."},
    {"Decr ", "Decr variable\r\n"
              "    예) Decr A\r\n"
              "\r\n"
              "변수를 1 감소시킵니다."},
    {"Delay ", "Delay\r\n"
               "\r\n"
               "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Dtzero ", "Dtzero variable\r\n"
                "    예) Dtzero A\r\n"
                "\r\n"
                "변수를 1 감소시킵니다. 0 아래로는 내려가지 않습니다."},
    {"Eeread(", "Eeread( address, bytes )\r\n"
                "    address : EEPROM 주소\r\n"
                "    bytes : 읽을 바이트 수 (1 to 4)\r\n"
                "    예) L = Eeread(0, 2)\r\n"
                "\r\n"
                "모듈의 EEPROM에서 값을 읽습니다."},
    {"Eadin(", "Eadin( channel )\r\n"
               "    channel : ADC 채널번호 (I/O 핀번호가 아님)\r\n"
               "    예) Result = Eadin(0)\r\n"
               "\r\n"
               "확장 AD변환기로 해당 채널의 아날로그 값을 읽습니다."},
    {"Eewrite ", "Eewrite\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Ekeypad(", "Ekeypad( port )\r\n"
                 "    port : 키패드 행이 연결된 포트 블록, 열은 다음 블록에 연결\r\n"
                 "    예) A = Ekeypad(0)\r\n"
                 "\r\n"
                 "4 x 8 키패드에서 눌린 키 (0 to 31)를 돌려줍니다. 눌린 키가 없으면 32."},
    {"Freepin ", "Freepin port\r\n"
                 "    port : I/O 포트번호 (상수)\r\n"
                 "    예) Freepin 3\r\n"
                 "\r\n"
                 "포트를 해제하여 레더에서 사용할 수 있게 합니다."},
    {"Freqout ", "Freqout channel, frequency\r\n"
                 "    channel : PWM 채널\r\n"
                 "    frequency : 주파수 값 (0은 정지)\r\n"
                 "    예) Freqout 0, 1000\r\n"
                 "\r\n"
                 "PWM 포트로 구형파를 출력합니다."},
    {"Get(", "Get( channel, bytes )\r\n"
             "    channel : RS232 채널 (0 to 3)\r\n"
             "    bytes : 꺼낼 바이트 수 (1 to 4)\r\n"
             "    예) A = Get(1, 1)\r\n"
             "\r\n"
             "수신버퍼에서 데이터를 꺼냅니다."},
    {"Getcrc ", "Getcrc variable, address, length\r\n"
                "    variable : CRC를 저장할 변수\r\n"
                "    address : 데이터의 RAM 주소\r\n"
                "    length : 바이트 수\r\n"
                "    예) Getcrc A, Memadr(S), 10\r\n"
                "\r\n"
                "메모리 영역의 CRC16을 계산합니다."},
    {"Getstr(", "Getstr( channel, length )\r\n"
                "    channel : RS232 채널 (0 to 3)\r\n"
                "    length : 문자 수\r\n"
                "    예) S = Getstr(1, 10)\r\n"
                "\r\n"
                "수신버퍼에서 문자열을 꺼냅니다."},
    {"Getstr2(", "Getstr2( channel, length, stopCode )\r\n"
                 "    channel : RS232 채널 (0 to 3)\r\n"
                 "    length : 최대 문자 수\r\n"
                 "    stopCode : 문자열의 끝을 나타내는 문자코드\r\n"
                 "    예) S = Getstr2(1, 20, 13)\r\n"
                 "\r\n"
                 "종료문자까지 수신버퍼에서 문자열을 꺼냅니다."},
    {"Geta ", "Geta channel, arrayVariable, bytes\r\n"
              "    channel : RS232 채널 (0 to 3)\r\n"
              "    bytes : 바이트 수\r\n"
              "    예) Geta 1, A, 2\r\n"
              "\r\n"
              "수신버퍼의 데이터를 변수로 가져옵니다."},
    {"Geta2 ", "Geta2 channel, arrayVariable, bytes, timeout\r\n"
               "    channel : RS232 채널 (0 to 3)\r\n"
               "    bytes : 바이트 수\r\n"
               "    timeout : 대기시간\r\n"
               "    예) Geta2 1, A, 2, 100\r\n"
               "\r\n"
               "지정한 시간까지 데이터를 기다리는 Geta입니다."},
    {"Hread(", "Hread( address, bytes )\r\n"
               "    address : 힙 메모리 주소\r\n"
               "    bytes : 바이트 수 (1 to 4)\r\n"
               "    예) L = Hread(0, 2)\r\n"
               "\r\n"
               "힙 메모리에서 값을 읽습니다."},
    {"Hwrite ", "Hwrite address, value, bytes\r\n"
                "    address : 힙 메모리 주소\r\n"
                "    bytes : 바이트 수 (1 to 4)\r\n"
                "    예) Hwrite 0, A, 2\r\n"
                "\r\n"
                "힙 메모리에 값을 씁니다."},
    {"Heap(", "Heap( address )\r\n"
              "    address : 힙 메모리 주소\r\n"
              "    예) A = Heap(10)\r\n"
              "\r\n"
              "힙 메모리의 1바이트를 읽습니다."},
    {"Heapw ", "Heapw address, value\r\n"
               "    address : 힙 메모리 주소\r\n"
               "    예) Heapw 10, A\r\n"
               "\r\n"
               "힙 메모리에 1바이트를 씁니다."},
    {"High ", "High port\r\n"
              "    port : I/O 포트번호\r\n"
              "    예) High 8\r\n"
              "\r\n"
              "포트를 출력으로 하고 HIGH로 만듭니다."},
    {"I2cread(", "I2cread( ack )\r\n"
                 "    ack : 0=읽은 후 ACK 전송\r\n"
                 "    예) A = I2cread(0)\r\n"
                 "\r\n"
                 "I2C 버스에서 1바이트를 읽습니다."},
    {"I2creadna(", "I2creadna( dummy )\r\n"
                   "    dummy : 아무 값\r\n"
                   "    예) A = I2creadna(0)\r\n"
                   "\r\n"
                   "ACK 없이 I2C 버스에서 마지막 바이트를 읽습니다."},
    {"I2cwrite(", "I2cwrite( data )\r\n"
                  "    data : 보낼 바이트 (0 to 255)\r\n"
                  "    예) A = I2cwrite(&HA0)\r\n"
                  "\r\n"
                  "I2C 버스로 1바이트를 보내고 슬레이브의 ACK를 돌려줍니다."},
    {"In(", "In( port )\r\n"
            "    port : I/O 포트번호\r\n"
            "    예) A = In(0)\r\n"
            "\r\n"
            "입력 포트의 상태 (0 또는 1)를 읽습니다."},
    {"Incr ", "Incr variable\r\n"
              "    예) Incr A\r\n"
              "\r\n"
              "변수를 1 증가시킵니다."},
    {"Input ", "Input port\r\n"
               "    port : I/O 포트번호\r\n"
               "    예) Input 0\r\n"
               "\r\n"
               "포트를 입력으로 설정합니다."},
    {"Keyin(", "Keyin\r\n"
               "\r\n"
               "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Keyinh(", "Keyinh\r\n"
                "\r\n"
                "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Keypad(", "Keypad( port )\r\n"
                "    port : 4 x 4 키패드가 연결된 포트 블록\r\n"
                "    예) A = Keypad(0)\r\n"
                "\r\n"
                "4 x 4 키패드에서 눌린 키 (0 to 15)를 돌려줍니다. 눌린 키가 없으면 16."},
    {"Low ", "Low port\r\n"
             "    port : I/O 포트번호\r\n"
             "    예) Low 8\r\n"
             "\r\n"
             "포트를 출력으로 하고 LOW로 만듭니다."},
    {"Memadr(", "Memadr( variable )\r\n"
                "    variable : 변수명\r\n"
                "    예) A = Memadr(B)\r\n"
                "\r\n"
                "변수의 RAM 주소를 돌려줍니다."},
    {"Ncd(", "Ncd( value )\r\n"
             "    value : 0 to &HFFFFFFFF\r\n"
             "    예) L = Ncd(8)  ' <--L = 3\r\n"
             "\r\n"
             "1인 가장 높은 비트의 번호를 돌려줍니다."},
    {"On ", kOnHelpEnglish},
    {"Opencom ", "Opencom channel, baudrate, protocol, recvsize, sendsize\r\n"
                 "    channel : RS232 채널 (0 to 3)\r\n"
                 "    protocol : 3=8N1, 2=7N1, &H19=8E1, &H27=8O1, &H18=7E1, &H26=7O1\r\n"
                 "    recvsize, sendsize : 버퍼 크기 (30 to 1023)\r\n"
                 "    예) Opencom 1, 19200, 3, 100, 100\r\n"
                 "\r\n"
                 "직렬 채널을 엽니다. 채널마다 한번만 사용합니다."},
    {"Out ", "Out port, value\r\n"
             "    port : I/O 포트번호\r\n"
             "    value : 0 또는 1\r\n"
             "    예) Out 8, 1\r\n"
             "\r\n"
             "포트로 0 또는 1을 출력합니다."},
    {"Output ", "Output port\r\n"
                "    port : I/O 포트번호\r\n"
                "    예) Output 8\r\n"
                "\r\n"
                "포트를 출력으로 설정합니다."},
    {"Outstat(", "Outstat( port )\r\n"
                 "    port : I/O 포트번호\r\n"
                 "    예) A = Outstat(0)\r\n"
                 "\r\n"
                 "포트의 출력 래치 상태를 돌려줍니다."},
    {"Peek(", "Peek( address, bytes )\r\n"
              "    address : RAM 주소\r\n"
              "    bytes : 바이트 수 (1 to 4)\r\n"
              "    예) L = Peek(100, 1)\r\n"
              "\r\n"
              "RAM에서 값을 읽습니다."},
    {"Poke ", "Poke address, value, bytes\r\n"
              "    address : RAM 주소\r\n"
              "    bytes : 바이트 수 (1 to 4)\r\n"
              "    예) Poke 100, A, 1\r\n"
              "\r\n"
              "RAM에 값을 씁니다."},
    {"Pulsout ", "Pulsout\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Put ", "Put channel, value, bytes\r\n"
             "    channel : RS232 채널 (0 to 3)\r\n"
             "    bytes : 바이트 수 (1 to 4)\r\n"
             "    예) Put 1, A, 1\r\n"
             "\r\n"
             "송신버퍼에 값을 넣습니다."},
    {"Putstr ", "Putstr channel, value, ...\r\n"
                "    channel : RS232 채널 (0 to 3), 상수만 가능\r\n"
                "    예) Putstr 1, \"Hello\", Cr\r\n"
                "\r\n"
                "송신버퍼에 문자열과 값을 넣습니다."},
    {"Puta ", "Puta channel, arrayVariable, bytes\r\n"
              "    channel : RS232 채널 (0 to 3)\r\n"
              "    bytes : 바이트 수\r\n"
              "    예) Puta 1, A, 2\r\n"
              "\r\n"
              "변수의 데이터를 송신버퍼에 넣습니다."},
    {"Puta2 ", "Puta2 channel, arrayVariable, start, bytes\r\n"
               "    channel : RS232 채널 (0 to 3)\r\n"
               "    start : 시작 바이트\r\n"
               "    bytes : 바이트 수\r\n"
               "    예) Puta2 1, A, 0, 2\r\n"
               "\r\n"
               "변수의 일부를 송신버퍼에 넣습니다."},
    {"Pwm ", "Pwm channel, duty, period\r\n"
             "    channel : PWM 채널\r\n"
             "    duty : 0 to 255\r\n"
             "    period : 주기 코드\r\n"
             "    예) Pwm 0, 128, 1\r\n"
             "\r\n"
             "해당 채널의 PWM 출력을 시작합니다."},
    {"Pwmoff ", "Pwmoff channel\r\n"
                "    channel : PWM 채널\r\n"
                "    예) Pwmoff 0\r\n"
                "\r\n"
                "해당 채널의 PWM 출력을 멈춥니다."},
    {"Reverse ", "Reverse port\r\n"
                 "    port : I/O 포트번호\r\n"
                 "    예) Reverse 8\r\n"
                 "\r\n"
                 "포트의 출력을 반전시킵니다."},
    {"Rnd(", "Rnd( seed )\r\n"
             "    seed : 0 to 255\r\n"
             "    예) A = Rnd(0)\r\n"
             "\r\n"
             "난수를 돌려줍니다."},
    {"Set debug", "Set debug [on/off]\r\n"
                  "\r\n"
                  "Set debug off 뒤의 Debug 문은 프로그램에서 빠집니다."},
    {"Set display ", "Set display type, method, baudrate, buffersize\r\n"
                     "    method : 0 to 3 (1 to 3 직렬 채널)\r\n"
                     "    buffersize : 0 to 511\r\n"
                     "    예) Set display 2, 0, 0, 50\r\n"
                     "\r\n"
                     "디스플레이를 선언합니다. 프로그램에 한번만 사용합니다."},
    {"Set Uif ", "Set Uif type, method\r\n"
                 "    method : 1 to 3\r\n"
                 "    예) Set Uif 2, 1\r\n"
                 "\r\n"
                 "사용자 인터페이스 패널을 선언합니다."},
    {"Set i2c ", "Set i2c dataPin, clockPin\r\n"
                 "    예) Set i2c 8, 9\r\n"
                 "\r\n"
                 "I2C 버스에 쓸 포트를 정합니다."},
    {"Set Spi ", "Set spi sck, mosi, miso, mode\r\n"
                 "    예) Set spi 8, 9, 10, 0\r\n"
                 "\r\n"
                 "SPI 버스의 포트와 모드를 정합니다."},
    {"Set Ladder ", "Set ladder [on/off]\r\n"
                    "\r\n"
                    "레더 스캔을 켜거나 끕니다."},
    {"Set Modbus ", "Set modbus mode, slaveAddress, interval\r\n"
                    "    mode : 0=ASCII, 1=RTU\r\n"
                    "    interval : 생략가능, 1 to 255\r\n"
                    "    예) Set modbus 1, 1\r\n"
                    "\r\n"
                    "채널 1에서 MODBUS 요청에 응답합니다 (먼저 Opencom으로 채널을 열어야 합니다)."},
    {"Set Outonly ", "Set outonly [on/off]\r\n"
                     "\r\n"
                     "출력 포트를 출력 전용으로 유지합니다."},
    {"Set Pad ", "Set pad mode, packetsize, buffersize\r\n"
                 "    mode : 0 to &H3F\r\n"
                 "    packetsize : 1 to 255\r\n"
                 "    buffersize : 30 to 1023\r\n"
                 "    예) Set pad 0, 4, 30\r\n"
                 "\r\n"
                 "PAD 수신을 시작합니다. 프로그램에 한번만 사용합니다."},
    {"Set Rs232 ",
     "Set rs232 channel, baudrate, protocol\r\n"
     "    channel : RS232 채널 (0 to 3)\r\n"
     "    baudrate : 상수만 가능 (300 to 230400)\r\n"
     "    protocol : 프로토콜 (상수만 가능) 3=8N1, 2=7N1, 0X19=8E1, 0X27=8O1, 0X18=7E1, 0X26=7O1\r\n"
     "    예) Set rs232 1, 19200, 3 \r\n"
     "\r\n"
     "Opencom은 채널마다 한번만 사용할 수 있습니다.\r\n"
     "보레이트와 프로토콜을 바꿀때는 Set Rs232를 사용합니다."},
    {"Set Rs485 ", "Set rs485 channel, port\r\n"
                   "    port : RS485 드라이버를 전환할 포트\r\n"
                   "    예) Set rs485 1, 8\r\n"
                   "\r\n"
                   "Opencom으로 연 채널을 RS485로 사용합니다."},
    {"Set Until ", "Set until channel, length, stopChar, check\r\n"
                   "    stopChar : 생략가능 : 코드 또는 \"문자\"\r\n"
                   "    check : 생략가능 : 0=종료문자 체크함, 1=종료문자 체크안함\r\n"
                   "    예) Set until 1, 50, 13\r\n"
                   "\r\n"
                   "수신 인터럽트가 패킷 단위로 발생하게 합니다."},
    {"Set Int", "Set intx mode\r\n"
                "    intx : int0, int1, int2, int3\r\n"
                "    mode : 0=falling, 1=rising, 2=both\r\n"
                "    예) Set int0 1\r\n"
                "\r\n"
                "외부 인터럽트가 발생할 에지를 정합니다."},
    {"Set Onglobal ", "Set onglobal [on/off]\r\n"
                      "    예) Set onglobal on\r\n"
                      "\r\n"
                      "모든 인터럽트를 허용하거나 금지합니다."},
    {"Set Onint", "Set onintx [on/off]\r\n"
                  "    intx : int0, int1, int2, int3\r\n"
                  "    예) Set onint0 on   ' <--int0 인터럽트 허용"},
    {"Set Onladderint ", "Set onladderint [on/off]\r\n"
                         "    예) Set onladderint on\r\n"
                         "\r\n"
                         "레더 인터럽트를 허용하거나 금지합니다."},
    {"Set Onpad ", "Set onpad [on/off]\r\n"
                   "    예) Set onpad on\r\n"
                   "\r\n"
                   "PAD 인터럽트를 허용하거나 금지합니다."},
    {"Set Onrecv", "Set onrecvx [on/off]\r\n"
                   "    recvx : recv0, recv1, recv2, recv3\r\n"
                   "    예) Set onrecv1 on\r\n"
                   "\r\n"
                   "해당 채널의 수신 인터럽트를 허용하거나 금지합니다."},
    {"Set Ontimer ", "Set ontimer [on/off]\r\n"
                     "    예) Set ontimer on\r\n"
                     "\r\n"
                     "타이머 인터럽트를 허용하거나 금지합니다."},
    {"Shiftin(", "Shiftin( clockPin, dataPin, mode, bits )\r\n"
                 "    clockPin : 클럭 I/O 포트\r\n"
                 "    dataPin : 데이터 I/O 포트\r\n"
                 "    mode : 0=MSB 먼저, 1=LSB 먼저\r\n"
                 "    bits : 1 to 16\r\n"
                 "    예) A = Shiftin(0, 1, 0, 8)\r\n"
                 "\r\n"
                 "비트마다 클럭을 내면서 직렬 데이터를 읽습니다."},
    {"Shiftout ", "Shiftout clockPin, dataPin, mode, value, bits\r\n"
                  "    mode : 0=MSB 먼저, 1=LSB 먼저\r\n"
                  "    bits : 1 to 16\r\n"
                  "    예) Shiftout 0, 1, 0, A, 8\r\n"
                  "\r\n"
                  "비트마다 클럭을 내면서 직렬 데이터를 보냅니다."},
    {"Spi(", "Spi( data, bits )\r\n"
             "    data : 보낼 값\r\n"
             "    bits : 8 또는 16\r\n"
             "    예) A = Spi(&H55, 8)\r\n"
             "\r\n"
             "SPI 핀으로 데이터를 보내고 받은 값을 돌려줍니다."},
    {"Sys(", "Sys( number )\r\n"
             "    number : 시스템 변수 번호\r\n"
             "    예) L = Sys(0)\r\n"
             "\r\n"
             "모듈의 시스템 변수를 읽습니다."},
    {"Tadin(", "Tadin\r\n"
               "\r\n"
               "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Time(", "Time( address )\r\n"
              "    address : 0=초, 1=분, 2=시, 3=일, 4=월, 5=년, 6=요일\r\n"
              "    예) A = Time(2)  ' <--hour\r\n"
              "\r\n"
              "모듈의 실시간 시계를 읽습니다."},
    {"Timeset ", "Timeset address, value\r\n"
                 "    address : 0=초, 1=분, 2=시, 3=일, 4=월, 5=년, 6=요일\r\n"
                 "    예) Timeset 2, 12\r\n"
                 "\r\n"
                 "모듈의 실시간 시계를 설정합니다."},
    {"Udelay ", "Udelay time\r\n"
                "    time : 지연시간 (마이크로초 단위)\r\n"
                "    예) Udelay 100\r\n"
                "\r\n"
                "짧은 시간동안 기다립니다."},
    {"Usepin ", "Usepin port, In/Out, AliasName\r\n"
                "    port : I/O 포트번호 (상수)\r\n"
                "    AliasName : 생략가능 : 포트의 별명\r\n"
                "    예) Usepin 0, In, StartButton\r\n"
                "\r\n"
                "BASIC에서 사용할 포트의 방향을 선언하고 별명을 붙입니다."},
    {"Utmax ", "Utmax variable\r\n"
               "    예) Utmax A\r\n"
               "\r\n"
               "변수를 1 증가시킵니다. 최대값 위로는 올라가지 않습니다."},
    {"Waittx ", "Waittx channel\r\n"
                "    channel : RS232 채널 (0 to 3)\r\n"
                "    예) Waittx 1\r\n"
                "\r\n"
                "송신버퍼가 빌 때까지 기다립니다."},
    {"Wait ", "Wait time\r\n"
              "    time : 지연시간 (mS)\r\n"
              "    예) Wait 100\r\n"
              "\r\n"
              "지정한 시간동안 기다립니다."},
    {"Locate ", "Locate x, y\r\n"
                "    x, y : 문자 디스플레이의 열과 행\r\n"
                "    예) Locate 0, 1\r\n"
                "\r\n"
                "문자 디스플레이의 커서를 옮깁니다."},
    {"Layer ", "Layer layer1, layer2, layer3\r\n"
               "    화면 레이어 3개를 켜고 끕니다."},
    {"Glayer ", "Glayer layer\r\n"
                "    그래픽을 그릴 레이어를 정합니다."},
    {"Overlay ", "Overlay mode\r\n"
                 "    레이어의 겹침 방법을 정합니다."},
    {"Wmode ", "Wmode mode\r\n"
               "    그리기 모드를 정합니다."},
    {"Font ", "Font size, kind\r\n"
              "    글자 크기와 종류를 정합니다."},
    {"Style ", "Style width, height, reverse\r\n"
               "    글자 모양을 정합니다."},
    {"Cmode ", "Cmode mode\r\n"
               "    색상 모드를 정합니다."},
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
    {"Linestyle ", "Linestyle style\r\n"
                   "    선의 모양을 정합니다."},
    {"Dotsize ", "Dotsize width, height\r\n"
                 "    점의 크기를 정합니다."},
    {"Paint ", "Paint X, Y"},
    {"Arc ", "Arc X, Y, R, start, end"},
    {"Defchr ", "Defchr code, data1, data2, ... data32\r\n"
                "    code : 문자코드\r\n"
                "\r\n"
                "    예) Defchr &HDB20, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
                "\r\n"
                "16 x 16 도트 문자를 정의합니다."},
    {"Gpush ", "Gpush X1, Y1, X2, Y2, layer"},
    {"Gpop ", "Gpop X, Y, layer, mode"},
    {"Gpaste ", "Gpaste X, Y, layer, mode"},
    {"Hpush ", "Hpush X1, Y1, X2, Y2, layer"},
    {"Hpop ", "Hpop X, Y, layer"},
    {"Wsgdec ", "Wsgdec slaveadr, value\r\n"
                "    slaveadr : WSG 슬레이브 주소\r\n"
                "    예) Wsgdec 0, A\r\n"
                "\r\n"
                "WSG 모듈에 값을 10진수로 표시합니다."},
    {"Wsghex ", "Wsghex slaveadr, value\r\n"
                "    slaveadr : WSG 슬레이브 주소\r\n"
                "    예) Wsghex 0, A\r\n"
                "\r\n"
                "WSG 모듈에 값을 16진수로 표시합니다."},
    {"Wsgnput ", "Wsgnput slaveadr, digit, Data\r\n"
                 "    slaveadr : WSG 슬레이브 주소   \r\n"
                 "    digit : 자리 (0 to 3) \r\n"
                 "    data : 변수 또는 상수 (ASCII 코드 0x30 to 0x39, 0x41 to 0x46)\r\n"
                 "    예) Wsgnput 0,0,&h41  ' <--wsg 모듈에 A 표시."},
    {"Wsgxput ", "Wsgxput\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Wsg2colron ", "Wsg2colron\r\n"
                    "\r\n"
                    "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Setwsg2 ", "Setwsg2 slaveadr\r\n"
                 "    slaveadr : WSG 슬레이브 주소   \r\n"
                 "\r\n"
                 "    해당 주소 Wsg2 모듈을 활성화(Active)합니다.\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Wsg2dec ", "Wsg2dec\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Wsg2hex ", "Wsg2hex\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Wsg2nput ", "Wsg2nput\r\n"
                  "\r\n"
                  "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Wsg2xput ", "Wsg2xput\r\n"
                  "\r\n"
                  "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Const byte ", "Const Byte name = value"},
    {"Const integer ", "Const Integer name = value"},
    {"Const long ", "Const Long name = value"},
    {"Const single ", "Const Single name = value"},
    {"Const string ", "Const String name = value"},
    {"Dim ", "Dim name As Type\r\n"
             "    Type : Byte, Integer, Long, Single, String * n\r\n"
             "    예) Dim Counter As Integer\r\n"
             "\r\n"
             "변수를 선언합니다."},
    {"For ", "For variable = start To end [Step n] ... Next"},
    {"Dp(", "Dp( value, digits, zero )\r\n"
            "    digits, zero : 생략가능 : 자리수, 1=빈자리를 0으로\r\n"
            "    예) S = Dp(A, 4, 1)\r\n"
            "\r\n"
            "값을 10진수 문자열로"},
    {"Hp(", "Hp( value, digits, zero )\r\n"
            "    digits, zero : 생략가능 : 자리수, 1=빈자리를 0으로\r\n"
            "    예) S = Hp(A, 4, 1)\r\n"
            "\r\n"
            "값을 16진수 문자열로"},
    {"Fp(", "Fp( value, whole, fraction )\r\n"
            "    whole, fraction : 생략가능 : 소수점 앞, 뒤 자리수\r\n"
            "    예) S = Fp(F, 3, 2)"},
    {"Left(", "Left(StringVariable, Length)\r\n"
              "    예) S = Left(S, 3)"},
    {"Right(", "Right(StringVariable, Length)\r\n"
               "    예) S = Right(S, 3)"},
    {"Mid(", "Mid(StringVariable, position, Length)\r\n"
             "    position : 1 부터 n"},
    {"String(", "String(Length, CharacterCode)\r\n"
                "    예) S = String(5, 65)"},
    {"Spc(", "Spc(Length)\r\n"
             "    예) S = Spc(4)"},
    {"Ltrim(", "Ltrim(StringVariable)\r\n"
               "    예) S = Ltrim(S)"},
    {"Rtrim(", "Rtrim(StringVariable)\r\n"
               "    예) S = Rtrim(S)"},
    {"Val(", "Val(StringVariable)\r\n"
             "    예) L = Val(S)"},
    {"Valsng(", "Valsng(StringVariable)\r\n"
                "    예) F = Valsng(S)"},
    {"Valhex(", "Valhex(StringVariable)\r\n"
                "    예) L = Valhex(S)"},
    {"Asc(", "Asc(StringVariable)\r\n"
             "    예) A = Asc(S)"},
    {"Chr(", "Chr(CharacterCode)\r\n"
             "    예) S = Chr(65)"},
    {"#include ", "#include \"Filename\"\r\n"
                  "    예) #include \"Setup.bas\"\r\n"
                  "\r\n"
                  "프로그램의 이 위치에 파일을 삽입합니다."},
    {"Framread(", "Framread\r\n"
                  "\r\n"
                  "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Framwrite ", "Framwrite\r\n"
                   "\r\n"
                   "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Rtcread(", "Rtcread\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Rtcwrite ", "Rtcwrite\r\n"
                  "\r\n"
                  "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Steppulse ", "Steppulse channel, port, frequency, count\r\n"
                   "    channel : 스텝 출력 채널\r\n"
                   "    count : 펄스 수\r\n"
                   "    예) Steppulse 0, 10, 1000, 200\r\n"
                   "\r\n"
                   "일정한 주파수로 정해진 수의 펄스를 출력합니다."},
    {"Stepaccel", "Stepaccel channel, port, startFreq, maxFreq, accel, count\r\n"
                  "    accel : 가속 단계\r\n"
                  "    count : 펄스 수\r\n"
                  "    예) Stepaccel 0, 10, 100, 1000, 10, 500\r\n"
                  "\r\n"
                  "가속과 감속을 하며 펄스를 출력합니다."},
    {"On ", "On 인터럽트이름 Gosub Label\r\n"
            "\r\n"
            "   외부 포트 인터럽트 입력 : Int0, Int1, Int2, Int3, ...Intx\r\n"
            "   RS232수신 인터럽트 : Recv0, Recv1, ...Recvx\r\n"
            "   타이머 인터럽트 : Timer(간격 1=10mS, 2=20mS)\r\n"
            "   레더 인터럽트 : Ladderint\r\n"
            "   PAD통신 인터럽트 : Pad "},
    {"Clcdout ", "Clcdout value, value, ...\r\n"
                 "    value : 문자 디스플레이로 보낼 바이트\r\n"
                 "    예) Clcdout &H1B, 1\r\n"
                 "\r\n"
                 "문자 디스플레이로 바이트를 보냅니다."},
    {"QNrelay ", "QNrelay\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"QNsource ", "QNsource\r\n"
                  "\r\n"
                  "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"QNsink ", "QNsink\r\n"
                "\r\n"
                "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"QNdaoutv ", "QNdaoutv\r\n"
                  "\r\n"
                  "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"QNdaouta ", "QNdaouta\r\n"
                  "\r\n"
                  "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"QNin(", "QNin( id, portNumber)\r\n"
              "    id : 모듈의 ID\r\n"
              "    portNumber : 포트번호 (0 to 7)\r\n"
              "    0 또는 1을 돌려줍니다. 모듈을 찾지 못하면 2를 돌려줍니다.\r\n"
              "\r\n"
              "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"QNthin(", "QNthin\r\n"
                "\r\n"
                "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"QNadin(", "QNadin\r\n"
                "\r\n"
                "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"QNhadin(", "QNhadin\r\n"
                 "\r\n"
                 "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Qv2721contrast ", "Qv2721contrast\r\n"
                        "\r\n"
                        "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Qv28contrast ", "Qv28contrast value\r\n"
                      "    QV2820의 콘트라스트를 설정합니다.\r\n"
                      "\r\n"
                      "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"Qv28beep ", "Qv28beep\r\n"
                  "\r\n"
                  "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
    {"GetNtcTemp(", "GetNtcTemp\r\n"
                    "\r\n"
                    "이 버전의 BASIC 컴파일러는 이 명령을 번역하지 않습니다."},
};

} // namespace

// Hands out a read-only view of the table above without copying it. The array has static storage
// duration, so the span stays usable after the call returns, and the caller has nothing to free.
// Rows come in the order they are written, and that order matters because keys are not unique: "On
// " occurs twice, first with the shared kOnHelpEnglish text and much later with a Korean one. Code
// that indexes rows by key must therefore decide which of the two wins, and sorting or merging
// rows here could change that result.
std::span<const HelpPhraseRow> HelpPhraseTable::Korean() {
    // The array converts implicitly to a span whose length comes from the array's own type, so a
    // row added to or removed from kKorean changes the reported size with no separate count to
    // update. Keys are passed on exactly as written, including the trailing space or opening
    // parenthesis most of them end with. That last character is part of the key: "Get(" and "Geta
    // " differ by it, while "Set Int" and "Set Onrecv" end without one because a channel digit
    // follows, as in "Set int0 1". Trimming keys here would make "Set Int" and the others
    // indistinguishable in form.
    return kKorean;
}

} // namespace kq
