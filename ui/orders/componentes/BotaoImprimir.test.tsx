// @vitest-environment jsdom
import { afterEach, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { dispararEvento, EVENTO_IMPRIMIR } from '../../core/eventos';
import { BotaoImprimir } from './BotaoImprimir';

afterEach(cleanup);

it('while a printout is prepared both parts are disabled and Ctrl+P prints nothing more', async () => {
  let terminar!: () => void;
  const imprimir = vi.fn(() => new Promise<void>((r) => (terminar = r)));
  render(<BotaoImprimir imprimir={imprimir} />);
  act(() => dispararEvento(EVENTO_IMPRIMIR));
  expect(imprimir).toHaveBeenCalledWith('a4');
  const principal = screen.getByRole('button', { name: /Preparando…/ });
  const seta = screen.getByRole('button', { name: 'Outros formatos de impressão' });
  expect([principal.hasAttribute('disabled'), seta.hasAttribute('disabled')]).toEqual([true, true]);
  act(() => dispararEvento(EVENTO_IMPRIMIR));
  expect(imprimir).toHaveBeenCalledTimes(1);
  await act(async () => terminar());
  expect(screen.getByRole('button', { name: /^Imprimir$/ }).hasAttribute('disabled')).toBe(false);
});

it('a format chosen from the menu prints and closes the menu', async () => {
  const imprimir = vi.fn().mockResolvedValue(undefined);
  render(<BotaoImprimir imprimir={imprimir} />);
  await act(async () => fireEvent.click(screen.getByRole('button', { name: /^Imprimir$/ })));
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Outros formatos de impressão' })));
  await act(async () => fireEvent.click(screen.getByRole('menuitem', { name: /Etiqueta do aparelho/ })));
  expect(imprimir.mock.calls).toEqual([['a4'], ['etiqueta']]);
  expect(screen.queryByRole('menu')).toBeNull();
});
