package com.vardo.mylibrary;

import android.app.Activity;
import android.content.Context;
import com.screwpuzzle.engine.GamePlayer;

/**
 * A test stand-in for the advert network's plug-in: it answers every call as a
 * real plug-in does, from a thread of its own, with messages to "ADSdkUI".
 */
public class MainActivity {
    protected static void answer(String object, String... methodsAndArguments) {
        new Thread(() -> {
            for (int i = 0; i + 1 < methodsAndArguments.length; i += 2)
                GamePlayer.SendMessage(object, methodsAndArguments[i], methodsAndArguments[i + 1]);
        }).start();
    }

    private static void advert(String... methodsAndArguments) {
        answer("ADSdkUI", methodsAndArguments);
    }

    public void init(String appId, String appKey, Context context, Activity activity) {
        advert("AndroidLog", "init " + appId + " " + appKey + " " + (context != null) + " " + (activity != null),
               "HostCreateBanner", "banner wanted");
    }

    public void CreateBannerAD(String id) {
        advert("AndroidLog", "CreateBannerAD " + id);
    }

    public void ShowBannerAD() {
        advert("AndroidLog", "ShowBannerAD");
    }

    public void HideBannerAD() {
        advert("AndroidLog", "HideBannerAD");
    }

    public void CreateRewardAD(String id) {
        advert("AndroidLog", "CreateRewardAD " + id, "GetReward", "watched");
    }

    public void CreateInterstitialAD(String id) {
        advert("AndroidLog", "CreateInterstitialAD " + id);
    }

    /** Test only: count messages in a row from one thread. */
    public void Burst(String count) {
        int n = Integer.parseInt(count);
        String[] messages = new String[2 * n];
        for (int i = 0; i < n; ++i) {
            messages[2 * i] = "AndroidLog";
            messages[2 * i + 1] = Integer.toString(i);
        }
        advert(messages);
    }

    /** Test only: a call that answers at once, on the calling thread. */
    public void Echo(String text) {
        GamePlayer.SendMessage("ADSdkUI", "AndroidLog", text);
    }

    /** Test only: a call that does nothing. */
    public void Noop() {
    }

    /** Test only: a plug-in fault. */
    public void Fail() {
        throw new IllegalStateException("plug-in broke");
    }
}
