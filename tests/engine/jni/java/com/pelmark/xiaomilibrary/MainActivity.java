package com.pelmark.xiaomilibrary;

import android.app.Activity;
import android.content.Context;

/**
 * A test stand-in for the app store's log-in plug-in, which also carries the
 * advert methods. It answers from a thread of its own with messages to "XiaoMiLogin".
 */
public class MainActivity extends com.vardo.mylibrary.MainActivity {
    /** Test only: when set, every log-in fails with this code. */
    public static volatile String loginFailure = null;

    private static void login(String... methodsAndArguments) {
        answer("XiaoMiLogin", methodsAndArguments);
    }

    public void UserAgreed(Context context) {
        login("AndroidLog", "UserAgreed " + (context != null));
    }

    public void UserLogin(Activity activity) {
        String failure = loginFailure;
        if (failure != null)
            login("FailedLog", failure);
        else
            login("AndroidLog", "UserLogin " + (activity != null), "XiaomiLoginSeccess", "ok");
    }

    public void UserExit(Activity activity) {
        login("AndroidLog", "UserExit " + (activity != null));
    }
}
