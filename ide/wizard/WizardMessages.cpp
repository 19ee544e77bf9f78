// The setup wizard's message texts.
#include "ide/wizard/WizardMessages.h"

namespace kq::wizardmsg {

// The tests compare the counter and PWM texts whole, including the space at the end, so trimming
// one here makes them fail.
WizardError highCounter() {
    return {kSetupErrorTitle, "Can't use High counter at QM510 "};
}

WizardError pwm012() {
    return {kSetupErrorTitle, "Can't use PWM1,2,3 at QM510 "};
}

WizardError pwm345() {
    return {kSetupErrorTitle, "Can't use PWM3,4,5 at QM520 "};
}

std::string saveFirstQuestion(const WizardProduct& p) {
    return p.korean ? "기존 파일을 다른이름으로 저장하시겠습니까?" : "Do you want save Previous source file?";
}

std::string replaceQuestion(const WizardProduct& p) {
    return p.korean ? "이전 베이직 소스의 내용이 모두 지워지고, 새로운 내용으로 대치됩니다. 계속하시겠습니까?"
                    : "Previous source of BASIC section will be delete, Do you want to continue?";
}

WizardError fileOpenError(const WizardProduct& p, const std::string& projectPath) {
    // The title is joined as it stands: the default "Keldar Studio " already ends in a space, so
    // the box shows two spaces before "Error !". The path likewise follows the colon with nothing
    // between.
    return {p.title + " Error !", (p.korean ? "파일 오픈 에러 :" : "File Open Error :") + projectPath};
}

WizardError fileFormatError(const WizardProduct& p, const std::string& projectPath) {
    return {p.title + " Error !",
            (p.korean ? "읽어들일 수 없는 형식의 파일입니다." : "File Format Error :") + projectPath};
}

} // namespace kq::wizardmsg
