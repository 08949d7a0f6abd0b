// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import { EVENTO_BUSCAR, pedirEvento, useEventoJanela } from './eventos';

afterEach(cleanup);

function Ouvinte({ aoReceber }: { aoReceber: () => void }) {
  useEventoJanela(EVENTO_BUSCAR, aoReceber);
  return null;
}

describe('a request for a screen that is still mounting', () => {
  it('is answered once by the screen that mounts after it, and not by the next one', () => {
    act(() => pedirEvento(EVENTO_BUSCAR));
    const primeira = vi.fn();
    const { unmount } = render(<Ouvinte aoReceber={primeira} />);
    expect(primeira).toHaveBeenCalledTimes(1);
    unmount();
    const segunda = vi.fn();
    render(<Ouvinte aoReceber={segunda} />);
    expect(segunda).not.toHaveBeenCalled();
  });

  it('is answered at once by a screen already shown, and not again when another mounts', () => {
    const mostrada = vi.fn();
    render(<Ouvinte aoReceber={mostrada} />);
    act(() => pedirEvento(EVENTO_BUSCAR));
    expect(mostrada).toHaveBeenCalledTimes(1);
    const outra = vi.fn();
    render(<Ouvinte aoReceber={outra} />);
    expect(outra).not.toHaveBeenCalled();
  });
});
